// The bedside sounds: one table row per one-shot sound, then the charge
// tone, the monitor alarm, the ECG beep modes and the continuous sounds.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "monitor/core/audio_engine.h"

namespace orv::monitor {

namespace {

// Near-zero starting gain for the envelopes that rise with exponentialTo.
constexpr double kSilent = 0.0001;
// Milliseconds before the vibration pattern starts.
constexpr double kVibrateDelayMs = 30;

// One part of a sound: a tone, or a noise burst when `noise` is set.
struct Part {
    bool noise = false;
    Waveform wave = Waveform::Sine;
    double from = 0;  // Hz; the noise's filter frequency
    double to = 0;    // Hz; 0: no glide
    double duration = 0;
    double peak = 0;  // the noise's starting level
    // Seconds after the sound is played that this part begins, as in chargeReady's tones at 0.35
    // and 0.55.
    double delay = 0;
    FilterType filter = FilterType::None;
};

constexpr Part tonePart(Waveform wave, double from, double to, double duration, double peak,
                        double delay = 0) {
    // Fields follow Part's declaration order.
    return Part{false, wave, from, to, duration, peak, delay, FilterType::None};
}
constexpr Part noisePart(double duration, FilterType filter, double hz, double level) {
    // The filter frequency goes in `from`, the level in `peak`, and `to` stays 0.
    return Part{true, Waveform::Sine, hz, 0, duration, level, 0, filter};
}

struct SoundDef {
    Bus bus;
    std::array<Part, 3> parts;
    // Parts used from `parts`; the rest stay default.
    std::size_t count;
    std::array<int, 3> vibration;  // ms on, off, on; zeros unused
    double vibrateDelayMs;
};

constexpr Waveform kSine = Waveform::Sine;
constexpr Waveform kSaw = Waveform::Sawtooth;
constexpr Waveform kTri = Waveform::Triangle;

// Indexed by AudioEngine::SoundId.
constexpr std::array<SoundDef, 9> kSounds = {{
    // chargeReady
    {Bus::Action,
     {tonePart(kSine, 3200, 0, 0.25, 0.18), tonePart(kSine, 3600, 0, 0.1, 0.16, 0.35),
      tonePart(kSine, 3600, 0, 0.1, 0.16, 0.55)},
     3,
     {30, 40, 30},
     kVibrateDelayMs},
    // shock
    {Bus::Action, {tonePart(kSaw, 1200, 90, 0.38, 0.2)}, 1, {120}, kVibrateDelayMs},
    // interference
    {Bus::Action,
     {noisePart(0.5, FilterType::HighPass, 1200, 0.16), tonePart(kSaw, 2400, 300, 0.5, 0.1)},
     2,
     {},
     0},
    // thump
    {Bus::Action,
     {tonePart(kSine, 80, 45, 0.21, 0.45), noisePart(0.22, FilterType::LowPass, 220, 0.2)},
     2,
     {},
     0},
    // tear
    {Bus::Action, {noisePart(0.3, FilterType::BandPass, 1800, 0.12)}, 1, {}, 0},
    // ioSnap
    {Bus::Action,
     {noisePart(0.08, FilterType::HighPass, 4000, 0.3), tonePart(Waveform::Square, 4800, 2400, 0.07, 0.15)},
     2,
     {40},
     20},
    // outcome, ROSC: a rising major arpeggio
    {Bus::Voice,
     {tonePart(kSine, 660, 0, 0.18, 0.16), tonePart(kSine, 880, 0, 0.18, 0.16, 0.18),
      tonePart(kSine, 1320, 0, 0.32, 0.14, 0.36)},
     3,
     {30, 50, 30},
     kVibrateDelayMs},
    // outcome, no ROSC
    {Bus::Voice,
     {tonePart(kTri, 440, 0, 0.26, 0.16), tonePart(kTri, 294, 220, 0.5, 0.16, 0.26)},
     2,
     {140, 80, 140},
     kVibrateDelayMs},
    // ventBreath
    {Bus::Ambient, {noisePart(0.3, FilterType::BandPass, 780, 0.05)}, 1, {}, 0},
}};

// Monitor alarm.
constexpr double kAlarmHz = 2200;
// Tier 1 repeats every 0.6 s with its tones 0.15 s apart; tier 2 every 0.38 s with 0.11 s gaps.
constexpr double kTier1Period = 0.6;
constexpr double kTier2Period = 0.38;
constexpr double kTier1Gap = 0.15;
constexpr double kTier2Gap = 0.11;
// Bursts are handed to the graph this long before they sound, so that a late
// timer still places them exactly; one due longer ago than kAlarmLate
// restarts the rhythm from now instead.
constexpr double kAlarmLookahead = 0.1;
constexpr double kAlarmLate = 0.05;

// Continuous sounds.
constexpr double kSirenHz = 880;
// The siren rises to 0.1 over 50 ms.
constexpr double kSirenLevel = 0.1;
constexpr double kSirenRise = 0.05;
constexpr double kSirenCut = 0.005;  // "at once", without a click
// Length in seconds of the noise buffer looped by the continuous sounds.
constexpr double kLoopSeconds = 2;

}  // namespace

// Values index kSounds, so their order must match its rows.
enum class AudioEngine::SoundId : std::uint8_t {
    ChargeReady,
    Shock,
    Interference,
    Thump,
    Tear,
    IoSnap,
    OutcomeRosc,
    OutcomeDeath,
    VentBreath
};

void AudioEngine::play(SoundId sound) {
    const SoundDef& def = kSounds[static_cast<std::size_t>(sound)];
    for (std::size_t i = 0; i < def.count; ++i) {
        const Part& p = def.parts[i];
        // A noise part passes its filter frequency from `from` and its level from `peak`.
        if (p.noise) {
            noiseBurst(p.duration, p.filter, p.from, p.peak, def.bus);
            continue;
        }
        ToneSpec spec;
        spec.wave = p.wave;
        spec.from = p.from;
        // Only a positive `to` sets a glide; otherwise ToneSpec keeps its own default.
        if (p.to > 0) spec.to = p.to;
        spec.duration = p.duration;
        spec.peak = p.peak;
        spec.delay = p.delay;
        spec.bus = def.bus;
        tone(spec);
    }
    // Zeros are dropped from the pattern: {120, 0, 0} vibrates once for 120 ms.
    if (def.vibration[0] > 0) {
        std::vector<int> pattern;
        for (const int ms : def.vibration) {
            if (ms > 0) pattern.push_back(ms);
        }
        vibrate(std::move(pattern), def.vibrateDelayMs);
    }
}

void AudioEngine::chargeReady() {
    play(SoundId::ChargeReady);
}
void AudioEngine::shock() {
    play(SoundId::Shock);
}
void AudioEngine::interference() {
    play(SoundId::Interference);
}
void AudioEngine::thump() {
    play(SoundId::Thump);
}
void AudioEngine::tear() {
    play(SoundId::Tear);
}
void AudioEngine::ioSnap() {
    play(SoundId::IoSnap);
}
void AudioEngine::outcome(bool rosc) {
    play(rosc ? SoundId::OutcomeRosc : SoundId::OutcomeDeath);
}
void AudioEngine::ventBreath() {
    play(SoundId::VentBreath);
}

// --- Charge ---

ChargeHandle AudioEngine::charge(double seconds) {
    // A zero, negative, NaN or infinite length becomes 3 s.
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 3;
    // A charge left sounding would hold its 1200 Hz for good.
    if (charge_) {
        ChargeHandle previous;
        previous.shared_ = std::move(charge_);
        previous.stop();
    }
    ChargeHandle handle;
    // Muted or not ready yields an empty handle.
    if (muted_ || !ready()) return handle;
    const double t = now();
    VoiceSpec v;
    v.id = graph_->newVoiceId();
    v.bus = Bus::Action;
    // Frequency glides from 400 to 1200 Hz over the charge, and gain rises to 0.08 in 60 ms, then
    // to 0.22 at the end; with no stop time the voice sounds until stopped.
    v.frequency = Automation(400);
    v.frequency.setAt(t, 400);
    v.frequency.linearTo(1200, t + seconds);
    v.gain = Automation(kSilent);
    v.gain.setAt(t, kSilent);
    v.gain.exponentialTo(0.08, t + 0.06);
    v.gain.linearTo(0.22, t + seconds);
    v.start = t;
    // A refused voice returns an empty handle and leaves charge_ unset.
    if (!graph_->play(v)) return handle;
    charge_ = std::make_shared<ChargeHandle::Shared>(ChargeHandle::Shared{self_, v.id, false});
    handle.shared_ = charge_;
    return handle;
}

void AudioEngine::stopChargeVoice(VoiceId voice) {
    fadeOut(voice, 0.08, 0.1);
}

// --- Monitor alarm ---

void AudioEngine::startAlarm(int tier) {
    // Any tier but 2 counts as 1.
    tier = tier == 2 ? 2 : 1;
    // The same tier already sounding is left alone, so its rhythm is not reset.
    if (muted_ || (alarmOn_ && alarmTier_ == tier)) return;
    if (!ready()) return;
    // Stopping first withdraws any bursts of the old tier not yet sounding.
    stopAlarm();
    alarmOn_ = true;
    alarmTier_ = tier;
    alarmNext_ = now();
    pumpAlarm();
}

void AudioEngine::stopAlarm() {
    if (alarmTimer_) timers_.cancel(alarmTimer_);
    alarmTimer_ = 0;
    if (!alarmOn_) return;
    alarmOn_ = false;
    // Bursts already handed over but not yet sounding are withdrawn; tones
    // that have started finish.
    if (graph_) graph_->cancelGroup(VoiceGroup::AlarmBurst, now());
}

void AudioEngine::pumpAlarm() {
    // This timer has fired, so its id is cleared first.
    alarmTimer_ = 0;
    if (!alarmOn_ || muted_) return;
    const double t = now();
    // Due at 10.0 but called at 10.2, the rhythm restarts at 10.2.
    if (alarmNext_ < t - kAlarmLate) alarmNext_ = t;
    const double period = alarmTier_ == 2 ? kTier2Period : kTier1Period;
    // Tier 1 at t = 10.0 places a burst at 10.0, then 10.6 lies beyond 10.1, so the wait is (10.6
    // − 0.1 − 10.0) × 1000 = 500 ms.
    while (alarmNext_ <= t + kAlarmLookahead + 1e-9) {
        alarmBurst(alarmNext_);
        alarmNext_ += period;
    }
    const double waitMs = std::max(0.0, (alarmNext_ - kAlarmLookahead - t) * 1000);
    // The timer calls back into this object; stopAlarm cancels it.
    alarmTimer_ = timers_.start(waitMs, [this] { pumpAlarm(); });
}

void AudioEngine::alarmBurst(double at) {
    // Tier 1 plays two tones at `at` and `at` + 0.15; tier 2 plays three, the last shorter and
    // quieter.
    const double gap = alarmTier_ == 2 ? kTier2Gap : kTier1Gap;
    ToneSpec spec;
    spec.from = kAlarmHz;
    spec.duration = 0.12;
    spec.peak = 0.13;
    spec.bus = Bus::Alarm;
    scheduleTone(spec, at, VoiceGroup::AlarmBurst);
    scheduleTone(spec, at + gap, VoiceGroup::AlarmBurst);
    if (alarmTier_ == 2) {
        spec.duration = 0.1;
        spec.peak = 0.12;
        scheduleTone(spec, at + 2 * gap, VoiceGroup::AlarmBurst);
    }
}

// --- ECG beep modes ---

void AudioEngine::setEcgBeep(EcgBeepMode mode) {
    // Muting forces None, which also ends the siren.
    if (muted_) mode = EcgBeepMode::None;
    if (mode == ecgBeep_) return;
    // With no ready graph the mode is not changed, so a later call can try again.
    if (mode == EcgBeepMode::Siren && !ready()) return;
    stopSiren();
    ecgBeep_ = mode;
    if (mode != EcgBeepMode::Siren) return;
    const double t = now();
    VoiceSpec v;
    v.id = graph_->newVoiceId();
    v.bus = Bus::Alarm;
    // A steady 880 Hz tone with no stop time; it sounds until stopSiren.
    v.frequency = Automation(kSirenHz);
    v.gain = Automation(kSilent);
    v.gain.setAt(t, kSilent);
    v.gain.exponentialTo(kSirenLevel, t + kSirenRise);
    v.start = t;
    if (graph_->play(v)) siren_ = v.id;
}

void AudioEngine::stopSiren() {
    if (siren_ == 0 || !graph_) return;
    const double t = now();
    // The gain is held at its current value, then ramped to 0 over 5 ms, and the voice stops at
    // the same moment.
    graph_->hold(siren_, Param::Gain, t);
    graph_->ramp(siren_, Param::Gain, Automation::Kind::Linear, 0, t + kSirenCut);
    graph_->stop(siren_, t + kSirenCut);
    siren_ = 0;
}

void AudioEngine::beat() {
    // Each call in Beep mode plays one 1150 Hz tone on the ECG bus.
    if (ecgBeep_ != EcgBeepMode::Beep) return;
    ToneSpec spec;
    spec.from = 1150;
    spec.duration = 0.1;
    spec.peak = 0.12;
    spec.attack = 0.008;
    spec.bus = Bus::Ecg;
    tone(spec);
}

// --- Continuous sounds ---

void AudioEngine::setVentHum(bool on) {
    if (on == ventHum()) return;
    if (!on) {
        // Both loops fade out and their ids are cleared.
        for (VoiceId& id : hum_) {
            fadeOut(id, 0.25, 0.35);
            id = 0;
        }
        return;
    }
    if (!ready()) return;
    // A mains-like buzz through a low-pass, and a breath of air, under one
    // envelope: the noise sits at 0.012 of it.
    std::optional<VoiceSpec> air = noiseVoice(kLoopSeconds, true, LoopNoise::White);
    // Without a noise buffer there is no hum at all.
    if (!air) return;
    VoiceSpec buzz;
    buzz.id = graph_->newVoiceId();
    buzz.wave = Waveform::Sawtooth;
    buzz.frequency = Automation(62);
    buzz.filter = FilterType::LowPass;
    buzz.filterHz = 320;
    air->filter = FilterType::BandPass;
    air->filterHz = 480;
    air->level = 0.012;
    for (VoiceSpec* v : {&buzz, &*air})
        v->bus = Bus::Ambient;
    const VoiceId buzzId = startLoop(buzz, 0.035, 0.4);
    const VoiceId airId = startLoop(*air, 0.035, 0.4);
    // If the buzz is refused, the air is ended at once so it does not play alone.
    if (buzzId == 0) {
        fadeOut(airId, 0, 0);
        return;
    }
    hum_ = {buzzId, airId};
}

void AudioEngine::setRoomTone(bool on) {
    setNoiseLoop(room_, on, {260, 0.7, 0.016});
}

void AudioEngine::setPaper(bool on) {
    setNoiseLoop(paper_, on, {5200, 0.9, 0.006});
}

void AudioEngine::setNoiseLoop(VoiceId& voice, bool on, const NoiseLoop& loop) {
    // A nonzero id means the loop is on; asking for the current state does nothing.
    if (on == (voice != 0)) return;
    if (!on) {
        fadeOut(voice, 0.3, 0.4);
        voice = 0;
        return;
    }
    if (!ready()) return;
    // Each noise loop plays a 2 s brown-noise buffer through a band-pass filter set from `loop`.
    std::optional<VoiceSpec> v = noiseVoice(kLoopSeconds, true, LoopNoise::Brown);
    if (!v) return;
    v->bus = Bus::Ambient;
    v->filter = FilterType::BandPass;
    v->filterHz = loop.hz;
    v->filterQ = loop.q;
    voice = startLoop(*v, loop.level, 1);
}

}  // namespace orv::monitor
