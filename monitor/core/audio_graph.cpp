/*
 * Turns scheduled orders into mono samples, with one thread scheduling and one rendering.
 * Scheduling methods pack an Order and push it on the single-producer queue; renderBlock drains
 * the queue before each block and apply changes the voices, bus levels and master. Each used voice
 * is rendered into its bus buffer (noise read or wavetable oscillator, then its biquad, then its
 * gain envelope), and mix runs the alarm bus through the echo and sums every bus under the master.
 * The sample clock `rendered_` is stored with release after each block and read with acquire by
 * now(). A voice's noise slot is released when it ends, when its play order is refused, or when it
 * is dropped for lack of a free voice.
 */
#include "monitor/core/audio_graph.h"

#include <algorithm>
#include <cmath>

#include "monitor/core/audio_wavetables.h"

namespace orv::monitor {

namespace {

// Echo samples this small are inaudible; cutting them keeps the feedback
// loop from decaying into denormal numbers.
constexpr float kEchoFloor = 1e-20f;

}  // namespace

// A rate that is not above zero, NaN included, falls back to 48000.
AudioGraph::AudioGraph(double sampleRate) : rate_(sampleRate > 0 ? sampleRate : 48000) {
    levels_.fill(1.0);
    // Built here, on the scheduling thread, so rendering only ever reads them.
    (void)Wavetables::shared();
    // At 48000 Hz the echo holds ceil(0.5 × 48000) + 1 = 24001 samples and the delay is 4320
    // samples; echoQuiet_ starts at the full size so the first blocks may take the silent path.
    echo_.assign(static_cast<std::size_t>(std::ceil(kMaxEchoDelay * rate_)) + 1, 0.0f);
    echoQuiet_ = echo_.size();
    echoDelay_ = static_cast<std::size_t>(std::llround(kEchoDelay * rate_));
}

double AudioGraph::now() const {
    // For example, 96000 samples rendered at 48000 Hz give 2.0 s.
    return static_cast<double>(rendered()) / rate_;
}

std::int64_t AudioGraph::toSamples(double seconds) const {
    // The default infinite stop time maps to the int64 maximum here instead of reaching llround.
    if (seconds >= 1e12) return std::numeric_limits<std::int64_t>::max();
    if (seconds <= -1e12) return std::numeric_limits<std::int64_t>::min();
    return std::llround(seconds * rate_);
}

// --- Scheduling ---

void AudioGraph::send(const Order& order) {
    // refused_ is touched only by the scheduling thread, so it is a plain counter.
    if (!orders_.push(order)) ++refused_;
}

bool AudioGraph::play(const VoiceSpec& voice) {
    if (orders_.push({.kind = Order::Kind::Play, .voice = voice})) return true;
    ++refused_;
    // The render thread never sees a refused voice, so its noise slot must be released here.
    if (voice.noise) noise_.release(voice.noiseSlot);
    return false;
}

void AudioGraph::ramp(VoiceId id, Param param, Automation::Kind kind, double value, double time) {
    send({.kind = Order::Kind::Ramp,
          .target = id,
          .param = param,
          .ramp = kind,
          .time = time,
          .value = value});
}

void AudioGraph::hold(VoiceId id, Param param, double time) {
    send({.kind = Order::Kind::Hold, .target = id, .param = param, .time = time});
}

void AudioGraph::stop(VoiceId id, double time) {
    send({.kind = Order::Kind::Stop, .target = id, .time = time});
}

void AudioGraph::cancelGroup(VoiceGroup group, double after) {
    send({.kind = Order::Kind::CancelGroup, .time = after, .group = group});
}

void AudioGraph::silence() {
    send({.kind = Order::Kind::Silence});
}

void AudioGraph::setBusLevel(Bus bus, double level) {
    send({.kind = Order::Kind::BusLevel, .value = level, .bus = bus});
}

void AudioGraph::setMaster(double level) {
    send({.kind = Order::Kind::Master, .value = level});
}

// --- Rendering ---

AudioGraph::Voice* AudioGraph::find(VoiceId id) {
    // Linear scan over the 64 slots; only used slots match.
    for (Voice& v : voices_) {
        if (v.used && v.spec.id == id) return &v;
    }
    return nullptr;
}

void AudioGraph::finish(Voice& voice) {
    if (voice.spec.noise) noise_.release(voice.spec.noiseSlot);
    voice.used = false;
}

void AudioGraph::apply(const Order& order) {
    switch (order.kind) {
        case Order::Kind::Play: {
            // Takes the first unused slot; with all 64 in use the voice is dropped, counted, and
            // its noise slot released.
            auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.used; });
            if (free == voices_.end()) {
                dropped_.fetch_add(1, std::memory_order_relaxed);
                if (order.voice.noise) noise_.release(order.voice.noiseSlot);
                return;
            }
            Voice& v = *free;
            v.spec = order.voice;
            v.used = true;
            v.startAt = toSamples(v.spec.start);
            v.stopAt = toSamples(v.spec.stop);
            // A one-shot buffer ends with its last sample: a start at sample 1000 with 24000
            // samples caps stopAt at 25000.
            if (v.spec.noise && !v.spec.loop)
                v.stopAt = std::min(v.stopAt, v.startAt + static_cast<std::int64_t>(v.spec.noiseLength));
            // A zero-length buffer stops at its start, so renderVoice finishes it before reading
            // or taking a modulus by zero.
            if (v.spec.noise && v.spec.noiseLength == 0) v.stopAt = v.startAt;
            v.phase = 0;
            // The filter is rebuilt for each new voice, so no state carries over from the slot's
            // previous voice.
            v.filter = Biquad(v.spec.filter, v.spec.filterHz, v.spec.filterQ, rate_);
            return;
        }
        case Order::Kind::Ramp:
        case Order::Kind::Hold: {
            Voice* v = find(order.target);
            if (!v) return;
            Automation& a = order.param == Param::Gain ? v->spec.gain : v->spec.frequency;
            if (order.kind == Order::Kind::Hold) {
                a.holdAt(order.time);
            } else if (order.ramp == Automation::Kind::Linear) {
                a.linearTo(order.value, order.time);
            } else if (order.ramp == Automation::Kind::Exponential) {
                a.exponentialTo(order.value, order.time);
            } else {
                a.setAt(order.time, order.value);
            }
            return;
        }
        case Order::Kind::Stop:
            // Stop can only bring the end earlier, never later.
            if (Voice* v = find(order.target)) v->stopAt = std::min(v->stopAt, toSamples(order.time));
            return;
        case Order::Kind::CancelGroup:
            for (Voice& v : voices_) {
                // Compares start times in seconds; voices that have already started keep sounding.
                if (v.used && v.spec.group == order.group && v.spec.start > order.time) finish(v);
            }
            return;
        case Order::Kind::Silence:
            for (Voice& v : voices_) {
                if (v.used) finish(v);
            }
            // The echo is cleared and marked quiet so the next empty block can take the silent
            // path at once.
            std::fill(echo_.begin(), echo_.end(), 0.0f);
            echoQuiet_ = echo_.size();
            return;
        case Order::Kind::BusLevel:
            levels_[indexOf(order.bus)] = order.value;
            return;
        case Order::Kind::Master:
            master_ = order.value;
            return;
    }
}

void AudioGraph::render(float* out, std::size_t frames) {
    while (frames > 0) {
        // Splits into blocks of at most kBlock so the fixed scratch and bus arrays suffice: 300
        // frames render as 128, 128 and 44.
        const std::size_t n = std::min(frames, kBlock);
        renderBlock(out, n);
        out += n;
        frames -= n;
    }
}

void AudioGraph::renderBlock(float* out, std::size_t n) {
    // Every pending order is applied before the block, so changes land at block starts while their
    // times stay absolute.
    while (const Order* order = orders_.front()) {
        apply(*order);
        orders_.pop();
    }
    const std::int64_t blockStart = rendered_.load(std::memory_order_relaxed);
    const bool voicing = std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; });
    // Silent path when no voice is used and the echo has been silent for its whole buffer;
    // echoWrite_ still advances to stay in step with the clock.
    if (!voicing && echoQuiet_ >= echo_.size()) {
        // Most of a run is quiet between sounds; skip the per-sample mix.
        std::fill(out, out + n, 0.0f);
        echoWrite_ = (echoWrite_ + n) % echo_.size();
    } else {
        for (auto& bus : buses_)
            std::fill(bus.begin(), bus.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
        for (Voice& v : voices_) {
            if (v.used) renderVoice(v, blockStart, n);
        }
        mix(out, n);
    }
    // The release store publishes the new clock to now() on other threads.
    rendered_.store(blockStart + static_cast<std::int64_t>(n), std::memory_order_release);
}

void AudioGraph::renderVoice(Voice& v, std::int64_t blockStart, std::size_t n) {
    const std::int64_t blockEnd = blockStart + static_cast<std::int64_t>(n);
    // A stop moved to or before this block finishes the voice without rendering.
    if (v.stopAt <= blockStart) {
        finish(v);
        return;
    }
    // Block 1280–1408 with start 1300 and infinite stop gives from 1300, to 1408, offset 20 and m
    // 88.
    const std::int64_t from = std::max(v.startAt, blockStart);
    const std::int64_t to = std::min(v.stopAt, blockEnd);
    if (from >= to) return;  // not started yet
    const auto offset = static_cast<std::size_t>(from - blockStart);
    const auto m = static_cast<std::size_t>(to - from);
    const double fromTime = static_cast<double>(from) / rate_;
    float* buf = scratch_.data();

    if (v.spec.noise) {
        const float* data = noise_.read(v.spec.noiseSlot);
        const auto length = static_cast<std::int64_t>(v.spec.noiseLength);
        // Position in the buffer counts from the voice's start; a loop of 96000 samples at 100000
        // samples in reads from 4000.
        std::int64_t pos = from - v.startAt;
        if (v.spec.loop) pos %= length;
        for (std::size_t i = 0; i < m; ++i) {
            buf[i] = data[pos];
            if (++pos == length) pos = 0;
        }
    } else {
        oscillator(v, fromTime, buf, m);
    }
    // The biquad keeps its state across blocks.
    v.filter.process(buf, m);

    float* bus = buses_[indexOf(v.spec.bus)].data() + offset;
    const auto level = static_cast<float>(v.spec.level);
    // When the envelope has no changes after this point, one gain serves the whole span.
    if (v.spec.gain.settledAfter(fromTime)) {
        const float g = level * static_cast<float>(v.spec.gain.valueAt(fromTime));
        for (std::size_t i = 0; i < m; ++i)
            bus[i] += g * buf[i];
    } else {
        v.spec.gain.fill(fromTime, rate_, m, envelope_.data());
        for (std::size_t i = 0; i < m; ++i)
            bus[i] += level * envelope_[i] * buf[i];
    }

    // Envelope events before the end of the rendered span are pruned.
    const double endTime = static_cast<double>(to) / rate_;
    v.spec.gain.prune(endTime);
    v.spec.frequency.prune(endTime);
    // Reaching stopAt inside this block ends the voice now.
    if (to == v.stopAt) finish(v);
}

void AudioGraph::oscillator(Voice& v, double from, float* out, std::size_t n) {
    // Pitch is clamped to 0 up to the Nyquist rate, and `top` tracks the highest pitch in the
    // block.
    const double nyquist = rate_ / 2;
    double top = 0;
    const bool steady = v.spec.frequency.settledAfter(from);
    if (steady) {
        top = std::clamp(v.spec.frequency.valueAt(from), 0.0, nyquist);
    } else {
        v.spec.frequency.fill(from, rate_, n, pitch_.data());
        for (std::size_t i = 0; i < n; ++i) {
            pitch_[i] = std::clamp(pitch_[i], 0.0f, static_cast<float>(nyquist));
            top = std::max(top, static_cast<double>(pitch_[i]));
        }
    }
    // One table for the block, chosen by its highest pitch.
    const float* table = Wavetables::shared().cycle(v.spec.wave, top, rate_);
    constexpr auto kSize = static_cast<double>(Wavetables::kSize);
    double phase = v.phase;
    const double fixedStep = top / rate_;
    for (std::size_t i = 0; i < n; ++i) {
        // Linear interpolation between entries k and k + 1, with phase kept in [0, 1).
        const double x = phase * kSize;
        const auto k = static_cast<std::size_t>(x);
        const auto frac = static_cast<float>(x - static_cast<double>(k));
        out[i] = table[k] + frac * (table[k + 1] - table[k]);
        // A steady 440 Hz at 48000 Hz steps 0.0091667 cycles per sample.
        phase += steady ? fixedStep : static_cast<double>(pitch_[i]) / rate_;
        if (phase >= 1) phase -= std::floor(phase);
    }
    // Phase is saved so the wave continues across blocks.
    v.phase = phase;
}

void AudioGraph::mix(float* out, std::size_t n) {
    // The alarm bus passes its level, and its output also enters the echo,
    // which returns into the bus 0.09 s later at 0.16.
    float* alarm = buses_[indexOf(Bus::Alarm)].data();
    const auto alarmLevel = static_cast<float>(levels_[indexOf(Bus::Alarm)]);
    const std::size_t size = echo_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // With write 100, delay 4320 and size 24001 the echo is read at 19781.
        const std::size_t readAt = (echoWrite_ + size - echoDelay_) % size;
        // Dry and echoed signal both pass the alarm level, so each round trip is scaled by 0.16
        // times that level.
        float y = alarmLevel * (alarm[i] + static_cast<float>(kEchoFeedback) * echo_[readAt]);
        if (std::abs(y) < kEchoFloor) y = 0;
        echo_[echoWrite_] = y;
        // Counts consecutive zero samples written to the echo.
        echoQuiet_ = y == 0 ? echoQuiet_ + 1 : 0;
        echoWrite_ = echoWrite_ + 1 == size ? 0 : echoWrite_ + 1;
        alarm[i] = y;
    }
    const auto master = static_cast<float>(master_);
    std::array<float, kBusCount> gains{};
    for (std::size_t b = 0; b < kBusCount; ++b)
        gains[b] = b == indexOf(Bus::Alarm) ? 1.0f : static_cast<float>(levels_[b]);
    for (std::size_t i = 0; i < n; ++i) {
        float sum = 0;
        for (std::size_t b = 0; b < kBusCount; ++b)
            sum += gains[b] * buses_[b][i];
        // The sum is not clipped; encodeSamples saturates it later.
        out[i] = master * sum;
    }
}

std::size_t AudioGraph::voicesInUse() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; }));
}

}  // namespace orv::monitor
