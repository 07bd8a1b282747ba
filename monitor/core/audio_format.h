#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv::monitor {

// Sample encodings a sound device may ask for.
enum class SampleEncoding : std::uint8_t { UInt8, Int16, Int32, Float };

std::size_t bytesPerSample(SampleEncoding encoding);

// Writes `frames` mono samples into interleaved device frames of `channels`
// channels, every channel the same. Values beyond full scale saturate (a
// pile-up of sounds at a shock clips, it never wraps round); NaN is silence.
void encodeSamples(const float* in, std::size_t frames, int channels, SampleEncoding encoding, void* out);

// Converts the graph's rate to a device's by linear interpolation, for the
// rare device that will not take the graph's rate.
class RateConverter {
  public:
    RateConverter(double fromRate, double toRate);
    bool identity() const { return step_ == 1.0; }
    // Input samples needed to produce `frames` more output samples.
    std::size_t inputFor(std::size_t frames) const;
    // Consumes `in` (exactly inputFor(frames) samples) and writes `frames` samples.
    void convert(const float* in, std::size_t frames, float* out);

  private:
    double step_;          // input samples per output sample
    double position_ = 0;  // of the next output sample, from the last sample kept
    float last_ = 0;       // the input sample before `in`
};

}  // namespace orv::monitor
