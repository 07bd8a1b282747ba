#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "monitor/core/audio_automation.h"
#include "monitor/core/audio_biquad.h"
#include "monitor/core/audio_types.h"
#include "monitor/core/noise_pool.h"
#include "monitor/core/spsc_queue.h"

namespace orv::monitor {

using VoiceId = std::uint32_t;

// Voices that can be withdrawn together before they start (the alarm's
// bursts, scheduled a little ahead).
enum class VoiceGroup : std::uint8_t { None, AlarmBurst };

enum class Param : std::uint8_t { Gain, Frequency };

// One sound source with its filter and envelope, on one bus: an oscillator,
// or a noise buffer from the pool played once or in a loop. It sounds from
// `start` until `stop` (a one-shot buffer also ends with its last sample).
struct VoiceSpec {
    VoiceId id = 0;
    Bus bus = Bus::Action;
    VoiceGroup group = VoiceGroup::None;
    Waveform wave = Waveform::Sine;
    bool noise = false;
    bool loop = false;
    std::uint32_t noiseSlot = 0;
    std::uint32_t noiseLength = 0;  // samples
    FilterType filter = FilterType::None;
    double filterHz = 350;
    double filterQ = 0;  // 0: the filter type's default
    double level = 1;    // fixed gain before the envelope
    Automation frequency{440};
    Automation gain{1};
    double start = 0;
    double stop = std::numeric_limits<double>::infinity();
};

// The synthesis graph: voices summed into five buses, each at its level; the
// alarm bus with a 0.09 s echo fed back at 0.16; the buses into the master.
// Its clock is the number of samples rendered.
//
// Two threads use it: one schedules (every method above "Rendering"), one
// renders. Orders travel through a lock-free queue and are taken at the start
// of every block of 128 samples; rendering never allocates and never waits.
class AudioGraph {
  public:
    static constexpr std::size_t kVoices = 64;
    static constexpr std::size_t kBlock = 128;
    static constexpr double kEchoDelay = 0.09;
    static constexpr double kEchoFeedback = 0.16;
    static constexpr double kMaxEchoDelay = 0.5;

    explicit AudioGraph(double sampleRate);
    AudioGraph(const AudioGraph&) = delete;
    AudioGraph& operator=(const AudioGraph&) = delete;

    double sampleRate() const { return rate_; }
    // Seconds rendered so far, from any thread.
    double now() const;
    std::int64_t rendered() const { return rendered_.load(std::memory_order_acquire); }

    // --- Scheduling (one thread) ---
    VoiceId newVoiceId() { return ++lastId_; }
    // False when the order queue is full; the voice's noise slot is then released.
    bool play(const VoiceSpec& voice);
    void ramp(VoiceId id, Param param, Automation::Kind kind, double value, double time);
    void hold(VoiceId id, Param param, double time);
    void stop(VoiceId id, double time);
    // Withdraws the group's voices that start after `after`.
    void cancelGroup(VoiceGroup group, double after);
    // Ends every voice and clears the echo, at once.
    void silence();
    void setBusLevel(Bus bus, double level);
    void setMaster(double level);
    NoisePool& noise() { return noise_; }
    // Orders refused because the queue was full.
    std::uint64_t refused() const { return refused_; }

    // --- Rendering (one thread) ---
    // Writes `frames` mono samples; they may exceed ±1 where sounds pile up.
    void render(float* out, std::size_t frames);
    // Voices in use, and voices dropped because all were in use.
    std::size_t voicesInUse() const;
    std::uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

  private:
    struct Order {
        enum class Kind : std::uint8_t { Play, Ramp, Hold, Stop, CancelGroup, Silence, BusLevel, Master };
        Kind kind = Kind::Play;
        VoiceSpec voice{};
        VoiceId target = 0;
        Param param = Param::Gain;
        Automation::Kind ramp = Automation::Kind::Set;
        double time = 0;
        double value = 0;
        VoiceGroup group = VoiceGroup::None;
        Bus bus = Bus::Action;
    };
    struct Voice {
        VoiceSpec spec;
        bool used = false;
        std::int64_t startAt = 0;  // samples
        std::int64_t stopAt = 0;
        double phase = 0;  // cycles
        Biquad filter;
    };

    void send(const Order& order);
    void apply(const Order& order);
    Voice* find(VoiceId id);
    void finish(Voice& voice);
    std::int64_t toSamples(double seconds) const;
    void renderBlock(float* out, std::size_t n);
    void renderVoice(Voice& voice, std::int64_t blockStart, std::size_t n);
    void oscillator(Voice& voice, double from, float* out, std::size_t n);
    void mix(float* out, std::size_t n);

    const double rate_;
    std::atomic<std::int64_t> rendered_{0};
    VoiceId lastId_ = 0;
    std::uint64_t refused_ = 0;
    std::atomic<std::uint64_t> dropped_{0};
    SpscQueue<Order, 512> orders_;
    NoisePool noise_;

    // Render side.
    std::array<Voice, kVoices> voices_;
    std::array<double, kBusCount> levels_;
    double master_ = 1;
    std::array<std::array<float, kBlock>, kBusCount> buses_{};
    std::array<float, kBlock> scratch_{};
    std::array<float, kBlock> envelope_{};
    std::array<float, kBlock> pitch_{};
    std::vector<float> echo_;
    std::size_t echoWrite_ = 0;
    std::size_t echoDelay_ = 0;
    // Samples since the echo last carried sound: once it has gone round
    // its whole buffer silent, a block without voices is plain silence.
    std::size_t echoQuiet_ = 0;
};

}  // namespace orv::monitor
