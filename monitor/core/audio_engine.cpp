/*
 * Implements the engine's lifecycle, settings and sound primitives on top of one synthesis graph.
 * ready() creates the graph lazily, applies the stored levels and opens it on the output. Each
 * primitive calls ready() first and then schedules voices at times on the graph's clock, with gain
 * and frequency envelopes built as Automation events. Delayed work, such as vibration and the
 * auto-unlock deadline, runs on AudioTimers and is cancelled in the destructor. self_ lets handles
 * and cancellers reach the engine only while it exists.
 */
#include "monitor/core/audio_engine.h"

#include <algorithm>
#include <cmath>

namespace orv::monitor {

namespace {

// Exponential envelopes cannot start or end at zero, so they run from this level and back to it.
constexpr double kSilent = 0.0001;    // where envelopes start and end
constexpr double kLongestNoise = 10;  // seconds; longer bursts are cut to this
constexpr double kAutoUnlockMs = 15000;

double clampLevel(double current, const std::optional<double>& wanted) {
    if (!wanted || !std::isfinite(*wanted)) return current;
    return std::clamp(*wanted, 0.0, 1.0);
}

}  // namespace

void ChargeHandle::stop() {
    // used is shared by every copy, so a second stop does nothing, and so does a stop after muting
    // has marked it used.
    if (!shared_ || shared_->used) return;
    shared_->used = true;
    // Once the engine is gone the weak pointer fails to lock, and only the flag is set.
    if (const auto engine = shared_->engine.lock()) (*engine)->stopChargeVoice(shared_->voice);
}

bool ChargeHandle::stopped() const {
    return !shared_ || shared_->used;
}

double AudioLevels::bus(Bus bus) const {
    switch (bus) {
        case Bus::Alarm:
            return alarm;
        case Bus::Action:
            return action;
        case Bus::Ambient:
            return ambient;
        case Bus::Ecg:
            return ecg;
        case Bus::Voice:
        case Bus::Count:
            break;
    }
    // Voice, and the Count sentinel, fall through to the voice level.
    return voice;
}

EcgBeepMode ecgBeepModeFromText(std::string_view text) {
    if (text == "beep") return EcgBeepMode::Beep;
    if (text == "siren") return EcgBeepMode::Siren;
    return EcgBeepMode::None;
}

std::string_view ecgBeepModeText(EcgBeepMode mode) {
    switch (mode) {
        case EcgBeepMode::Beep:
            return "beep";
        case EcgBeepMode::Siren:
            return "siren";
        case EcgBeepMode::None:
            break;
    }
    return "none";
}

// A sample rate that is not positive, NaN included, becomes 48000.
AudioEngine::AudioEngine(Deps deps)
    : output_(deps.output),
      timers_(deps.timers),
      random_(deps.random),
      gestures_(deps.gestures),
      vibrate_(std::move(deps.vibrate)),
      rate_(deps.sampleRate > 0 ? deps.sampleRate : 48000),
      self_(std::make_shared<AudioEngine* const>(this)) {}

// Cancels the alarm timer, the unlock deadline and every pending vibration timer.
AudioEngine::~AudioEngine() {
    stopAutoUnlock();
    if (alarmTimer_) timers_.cancel(alarmTimer_);
    for (const AudioTimers::Id id : pendingTimers_)
        timers_.cancel(id);
}

// --- Lifecycle ---

bool AudioEngine::ready() {
    // The first call creates the graph at rate_, pushes the stored levels into it and opens it on
    // the output.
    if (!graph_) {
        graph_ = std::make_shared<AudioGraph>(rate_);
        applyLevels();
        output_.open(graph_);
    }
    const AudioState state = output_.state();
    if (state == AudioState::None) return false;
    // During a background pause a suspended output stays suspended, yet ready still returns true
    // because a device exists.
    if (state == AudioState::Suspended && !paused_) output_.resume();
    return true;
}

double AudioEngine::now() const {
    return graph_ ? graph_->now() : 0.0;
}

void AudioEngine::unlock() {
    // An existing graph is opened again so that a device that appeared or changed is picked up;
    // ready() then creates the graph if there is none yet.
    if (graph_) output_.open(graph_);
    ready();
}

AudioState AudioEngine::state() const {
    return graph_ ? output_.state() : AudioState::None;
}

bool AudioEngine::tryResume() {
    paused_ = false;
    unlock();
    // unlock can leave the output suspended or without a device, so success is read back from the
    // state.
    return state() == AudioState::Running && !paused_;
}

void AudioEngine::suspendForBackground() {
    paused_ = true;
    stopAlarm();
    setEcgBeep(EcgBeepMode::None);
    setVentHum(false);
    setRoomTone(false);
    setPaper(false);
    // Continuous sounds are stopped here, and resumeFromBackground only resumes the output, so
    // they stay off after returning.
    if (state() == AudioState::Running) output_.suspend();
}

void AudioEngine::resumeFromBackground() {
    paused_ = false;
    if (state() == AudioState::Suspended) output_.resume();
}

std::function<void()> AudioEngine::wireAutoUnlock() {
    // Without a gesture source the returned canceller does nothing.
    if (!gestures_) return [] {};
    stopAutoUnlock();
    listening_ = true;
    gestures_->listen([this] {
        unlock();
        // If a gesture fails to start the output, listening goes on until the 15 s deadline.
        if (state() == AudioState::Running) stopAutoUnlock();
    });
    unlockTimer_ = timers_.start(kAutoUnlockMs, [this] {
        unlockTimer_ = 0;
        stopAutoUnlock();
    });
    // The canceller holds only a weak pointer, so calling it after the engine is destroyed does
    // nothing.
    return [self = std::weak_ptr<AudioEngine* const>(self_)] {
        if (const auto engine = self.lock()) (*engine)->stopAutoUnlock();
    };
}

void AudioEngine::stopAutoUnlock() {
    if (unlockTimer_) timers_.cancel(unlockTimer_);
    unlockTimer_ = 0;
    if (listening_ && gestures_) gestures_->stopListening();
    listening_ = false;
}

// --- Settings ---

void AudioEngine::setMuted(bool muted) {
    if (muted) {
        muted_ = true;
        stopAlarm();
        setEcgBeep(EcgBeepMode::None);
        // Everything still sounding (echo and fades included) ends at this
        // sample, so that unmuting brings nothing back by itself.
        hum_ = {};
        // Zeroed ids make ventHum, roomTone and paper report off.
        room_ = paper_ = 0;
        if (charge_) charge_->used = true;
        if (graph_) graph_->silence();
    } else {
        muted_ = false;
    }
    // While muted the master goes to 0 but the bus levels are kept, so unmuting restores the
    // learner's mix.
    applyLevels();
}

void AudioEngine::setVolumes(const PartialLevels& wanted) {
    levels_.master = clampLevel(levels_.master, wanted.master);
    levels_.alarm = clampLevel(levels_.alarm, wanted.alarm);
    levels_.action = clampLevel(levels_.action, wanted.action);
    levels_.ambient = clampLevel(levels_.ambient, wanted.ambient);
    levels_.ecg = clampLevel(levels_.ecg, wanted.ecg);
    levels_.voice = clampLevel(levels_.voice, wanted.voice);
    applyLevels();
}

void AudioEngine::applyLevels() {
    if (!graph_) return;
    graph_->setMaster(muted_ ? 0.0 : levels_.master);
    for (std::size_t b = 0; b < kBusCount; ++b)
        graph_->setBusLevel(static_cast<Bus>(b), levels_.bus(static_cast<Bus>(b)));
}

double AudioEngine::speechVolume() const {
    return muted_ ? 0.0 : levels_.master * levels_.voice;
}

void AudioEngine::vibrate(std::vector<int> pattern, double delayMs) {
    if (!haptics_ || !vibrate_) return;
    // The id is kept in a shared cell because the action must forget its own timer, and the id is
    // known only after start returns.
    auto id = std::make_shared<AudioTimers::Id>(0);
    *id = timers_.start(delayMs, [this, id, pattern = std::move(pattern)] {
        forgetTimer(*id);
        vibrate_(pattern);
    });
    // Listed so that the destructor can cancel it; the action removes it when it fires.
    pendingTimers_.push_back(*id);
}

void AudioEngine::forgetTimer(AudioTimers::Id id) {
    std::erase(pendingTimers_, id);
}

// --- Primitives ---

void AudioEngine::tone(const ToneSpec& spec) {
    if (muted_ || !ready()) return;
    // A negative or non-finite delay starts the tone now.
    scheduleTone(spec, now() + (std::isfinite(spec.delay) ? std::max(0.0, spec.delay) : 0.0));
}

void AudioEngine::scheduleTone(const ToneSpec& spec, double start, VoiceGroup group) {
    const double to = spec.to.value_or(spec.from);
    // Specs are dropped without notice when the start frequency is not positive or any field is
    // not finite.
    if (!(spec.from > 0) || !std::isfinite(spec.from) || !std::isfinite(to) || !std::isfinite(spec.peak) ||
        !std::isfinite(spec.duration) || !std::isfinite(spec.attack))
        return;
    const double duration = std::max(0.0, spec.duration);
    const double attack = std::max(0.0, spec.attack);
    VoiceSpec v;
    v.id = graph_->newVoiceId();
    v.bus = spec.bus;
    v.group = group;
    v.wave = spec.wave;
    v.frequency = Automation(spec.from);
    v.frequency.setAt(start, spec.from);
    // Glide targets below 20 Hz are raised to 20; without `to` the frequency stays flat.
    if (to != spec.from) v.frequency.exponentialTo(std::max(20.0, to), start + duration);
    v.gain = Automation(kSilent);
    v.gain.setAt(start, kSilent);
    // The peak is at least 0.0002, above kSilent, so the attack always rises exponentially.
    v.gain.exponentialTo(std::max(0.0002, spec.peak), start + attack);
    // The decay ends at least 20 ms after the attack: with attack 0.01 and duration 0.1 it ends at
    // start + 0.1, and with duration 0 at start + 0.03.
    v.gain.exponentialTo(kSilent, start + std::max(attack + 0.02, duration));
    v.start = start;
    v.stop = start + duration + 0.05;
    graph_->play(v);
}

void AudioEngine::noiseBurst(double seconds, FilterType filter, double hz, double level, Bus bus) {
    if (muted_ || !(seconds > 0) || !std::isfinite(level) || !ready()) return;
    seconds = std::min(seconds, kLongestNoise);
    std::optional<VoiceSpec> v = noiseVoice(seconds, false, LoopNoise::White);
    if (!v) return;
    const double t = now();
    v->bus = bus;
    v->filter = filter;
    v->filterHz = hz;
    // A level of zero or below makes the exponential decay hold that level and jump only at the
    // end.
    v->gain = Automation(level);
    v->gain.setAt(t, level);
    v->gain.exponentialTo(kSilent, t + seconds);
    v->start = t;
    v->stop = t + seconds;
    graph_->play(*v);
}

std::optional<VoiceSpec> AudioEngine::noiseVoice(double seconds, bool loop, LoopNoise kind) {
    // Length in samples, at least 1: 0.25 s at 48000 Hz gives 12000.
    const auto length = static_cast<std::size_t>(std::max(1.0, std::round(seconds * rate_)));
    const std::optional<std::size_t> slot = graph_->noise().acquire(length);
    if (!slot) return std::nullopt;
    float* data = graph_->noise().write(*slot);
    if (!loop) {
        // A crackle that thins out towards the end of the buffer.
        const auto n = static_cast<double>(length);
        // Uniform noise in -1..1 scaled by (1 - i/n)^1.4, so the amplitude falls from 1 at the
        // first sample towards 0 at the last.
        for (std::size_t i = 0; i < length; ++i)
            data[i] =
                static_cast<float>((2 * random_.next() - 1) * std::pow(1 - static_cast<double>(i) / n, 1.4));
    } else if (kind == LoopNoise::Brown) {
        // A leaky integrator of white noise: each step adds 2% of a new random value, and dividing
        // by 1.02 pulls p back towards zero; 3.2 restores a usable level.
        double p = 0;
        for (std::size_t i = 0; i < length; ++i) {
            p = (p + 0.02 * (2 * random_.next() - 1)) / 1.02;
            data[i] = static_cast<float>(3.2 * p);
        }
    } else {
        for (std::size_t i = 0; i < length; ++i)
            data[i] = static_cast<float>(0.5 * (2 * random_.next() - 1));
    }
    VoiceSpec v;
    v.id = graph_->newVoiceId();
    v.noise = true;
    v.loop = loop;
    v.noiseSlot = static_cast<std::uint32_t>(*slot);
    v.noiseLength = static_cast<std::uint32_t>(length);
    return v;
}

VoiceId AudioEngine::startLoop(VoiceSpec v, double target, double rise) {
    const double t = now();
    // Any gain already set on the incoming spec is replaced by this rise from kSilent.
    v.gain = Automation(kSilent);
    v.gain.setAt(t, kSilent);
    v.gain.exponentialTo(target, t + rise);
    v.start = t;
    // Returns 0, the no-voice id that fadeOut ignores, when the graph refuses the voice.
    return graph_->play(v) ? v.id : 0;
}

void AudioEngine::fadeOut(VoiceId voice, double fade, double stopAfter) {
    if (!graph_ || voice == 0) return;
    const double t = now();
    // The gain is held at t first, so the exponential fade to kSilent starts from the level
    // reached then.
    graph_->hold(voice, Param::Gain, t);
    graph_->ramp(voice, Param::Gain, Automation::Kind::Exponential, kSilent, t + fade);
    graph_->stop(voice, t + stopAfter);
}

}  // namespace orv::monitor
