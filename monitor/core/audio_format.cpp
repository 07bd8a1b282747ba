/*
 * Turns mono float samples into a device's interleaved sample encoding, and resamples a stream
 * from one rate to another. encodeSamples clamps each sample, encodes it once and copies it into
 * every channel of its frame. RateConverter interpolates linearly and keeps its fractional
 * position and last input sample between calls, so successive chunks join without a seam.
 */
#include "monitor/core/audio_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orv::monitor {

namespace {

float saturate(float x) {
    // NaN becomes silence; infinities clamp to the rails.
    if (std::isnan(x)) return 0.0f;
    return std::clamp(x, -1.0f, 1.0f);
}

template <typename T>
void writeFrames(const float* in, std::size_t frames, int channels, void* out, T (*encode)(float)) {
    auto* dst = static_cast<unsigned char*>(out);
    for (std::size_t i = 0; i < frames; ++i) {
        const T value = encode(saturate(in[i]));
        for (int c = 0; c < channels; ++c) {
            std::memcpy(dst, &value, sizeof(T));
            dst += sizeof(T);
        }
    }
}

}  // namespace

std::size_t bytesPerSample(SampleEncoding encoding) {
    switch (encoding) {
        case SampleEncoding::UInt8:
            return 1;
        case SampleEncoding::Int16:
            return 2;
        case SampleEncoding::Int32:
        case SampleEncoding::Float:
            break;
    }
    return 4;
}

void encodeSamples(const float* in, std::size_t frames, int channels, SampleEncoding encoding, void* out) {
    // A channel count below 1 is treated as mono.
    channels = std::max(1, channels);
    switch (encoding) {
        case SampleEncoding::UInt8:
            writeFrames<std::uint8_t>(in, frames, channels, out, [](float x) {
                // Unsigned 8-bit samples centre on 128: -1 gives 1, 0 gives 128 and 1 gives 255.
                return static_cast<std::uint8_t>(std::lround(128.0f + x * 127.0f));
            });
            return;
        case SampleEncoding::Int16:
            writeFrames<std::int16_t>(in, frames, channels, out, [](float x) {
                return static_cast<std::int16_t>(std::lround(x * 32767.0f));
            });
            return;
        case SampleEncoding::Int32:
            writeFrames<std::int32_t>(in, frames, channels, out, [](float x) {
                return static_cast<std::int32_t>(std::llround(static_cast<double>(x) * 2147483647.0));
            });
            return;
        case SampleEncoding::Float:
            writeFrames<float>(in, frames, channels, out, [](float x) { return x; });
            return;
    }
}

// step_ is input frames per output frame: 44100 to 48000 gives 0.91875; a rate that is not
// positive gives 1, a plain copy.
RateConverter::RateConverter(double fromRate, double toRate)
    : step_(fromRate > 0 && toRate > 0 ? fromRate / toRate : 1.0) {}

std::size_t RateConverter::inputFor(std::size_t frames) const {
    if (frames == 0) return 0;
    // The last output sample sits between input samples floor(p) and floor(p) + 1.
    const double last = position_ + step_ * static_cast<double>(frames - 1);
    // Example: position 0.25, step 0.5 and 4 frames give last = 1.75, so 2 input samples are
    // consumed.
    return static_cast<std::size_t>(std::floor(last)) + 1;
}

void RateConverter::convert(const float* in, std::size_t frames, float* out) {
    const std::size_t used = inputFor(frames);
    // Sample k of the stream seen here: k = 0 is `last_`, k ≥ 1 is in[k - 1].
    auto at = [&](std::size_t k) { return k == 0 ? last_ : in[k - 1]; };
    double p = position_;
    for (std::size_t i = 0; i < frames; ++i, p += step_) {
        const auto k = static_cast<std::size_t>(p);
        const auto frac = static_cast<float>(p - static_cast<double>(k));
        // k is at most floor(last), so at(k + 1) reads no further than in[used - 1].
        out[i] = at(k) + frac * (at(k + 1) - at(k));
    }
    if (used > 0) last_ = in[used - 1];
    // In the example above p ends at 2.25 and 2 samples were used, so the next call starts 0.25
    // past the new last_.
    position_ = p - static_cast<double>(used);
}

}  // namespace orv::monitor
