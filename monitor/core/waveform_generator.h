#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/random_source.h"
#include "monitor/core/bounded_ring.h"
#include "monitor/core/trace_channel.h"
#include "monitor/core/waveform_inputs.h"

namespace orv::monitor {

inline constexpr double kSampleRate = 100.0;  // samples per second and trace
inline constexpr double kSampleStep = 1.0 / kSampleRate;
inline constexpr std::size_t kChannelSamples = 600;  // 6 s of trace
inline constexpr double kMaxUpdateStep = 0.25;       // longest stretch sampled in one update
inline constexpr double kFirstBeatAt = 0.35;         // after a reset
inline constexpr double kFirstBreathAt = 0.8;        // after a reset
inline constexpr double kShockArtefactSeconds = 0.6;

// The newest 6 s of one trace, oldest first, in display units (1.0 is the
// height of a normal R wave).
using SampleChannel = BoundedRing<double, kChannelSamples>;

// Shapes the five live monitor traces from the numbers of the current frame and
// the compression and shock events of the run. It keeps its own clock, the
// recent heartbeats, breaths and compressions, and samples every trace at
// 100 Hz whatever the frame rate. It draws nothing: a view reads the channels
// and the display flags stored with the last update.
//
// The traces are not meant to be reproducible: their noise comes from an
// ordinary random source, injectable for tests.
class WaveformGenerator {
  public:
    WaveformGenerator();
    // Draws its noise from `random`, which must outlive the generator.
    explicit WaveformGenerator(RandomSource& random);
    ~WaveformGenerator();
    WaveformGenerator(const WaveformGenerator&) = delete;
    WaveformGenerator& operator=(const WaveformGenerator&) = delete;

    // Back to the state of a fresh run: clock 0, no events, empty traces.
    void reset();
    // A chest compression at the current clock.
    void onPress();
    // A defibrillator discharge: the ECG shows interference for 0.6 s.
    void onShock();
    // Advances the clock by dt seconds and samples every trace up to it.
    void update(double dt, const WaveformInputs& inputs);

    const SampleChannel& channel(TraceChannel which) const { return channels_[indexOf(which)]; }
    // Samples taken since the last reset; changes whenever the traces moved.
    std::uint64_t sampleCount() const { return sampleCount_; }

    // Seconds since the last reset.
    double clock() const { return clock_; }
    // Time still owed to the sampler; the newest sample was taken at clock() - acc().
    double acc() const { return acc_; }
    // R-wave instants of the newest 40 heartbeats, including those due within
    // the next 0.55 s and one frame.
    const BoundedRing<double, 40>& beats() const { return beats_; }
    // The newest R-wave instant the ECG samples have reached, if any.
    std::optional<double> lastBeatDrawn() const;
    // Start times of the newest 20 breaths.
    const BoundedRing<double, 20>& breaths() const { return breaths_; }
    // Times of the newest 12 chest compressions.
    const BoundedRing<double, 12>& presses() const { return presses_; }
    double nextBeat() const { return nextBeat_; }
    double nextBreath() const { return nextBreath_; }
    // Remaining seconds of the shock artefact.
    double flashT() const { return flashT_; }

    // Display state of the last update.
    const EcgShape& shape() const { return shape_; }
    ArtDamping damping() const { return damping_; }
    const std::vector<std::string>& leadOff() const { return leadOff_; }
    bool perf() const { return perf_; }
    bool dashed() const { return dashed_; }

  private:
    struct Frame;

    void scheduleBeats(double step, const WaveformInputs& inputs);
    void scheduleBreaths(double step, double rr);
    Frame frameFor(const WaveformInputs& inputs) const;
    double noise();
    double ecgAt(double t, const Frame& frame);
    double complexesAt(double t, const Frame& frame);
    double artAt(double t, const Frame& frame);
    double plethAt(double t, const Frame& frame) const;
    double co2At(double t, const Frame& frame) const;
    double respAt(double t, const Frame& frame) const;

    std::unique_ptr<RandomSource> ownRandom_;
    RandomSource* random_;

    std::array<SampleChannel, kTraceChannelCount> channels_;
    std::uint64_t sampleCount_ = 0;
    double clock_ = 0;
    double acc_ = 0;
    BoundedRing<double, 40> beats_;
    BoundedRing<double, 20> breaths_;
    BoundedRing<double, 12> presses_;
    double nextBeat_ = kFirstBeatAt;
    double nextBreath_ = kFirstBreathAt;
    double flashT_ = 0;

    EcgShape shape_;
    ArtDamping damping_ = ArtDamping::Normal;
    std::vector<std::string> leadOff_;
    bool perf_ = false;
    bool dashed_ = false;
};

}  // namespace orv::monitor
