#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "monitor/core/audio_output.h"

namespace orv::monitor {

// An output and a set of timers without a device, for tests and the WAV
// tool: the caller renders the graph by hand, and the timers fall due as the
// rendered time reaches them. Time runs with the samples written; the graph's
// own clock stands still while the output is suspended, as a device's would.
// Constructed as absent, it stands for a machine without a sound device.
class OfflineAudio final : public AudioOutput, public AudioTimers {
  public:
    explicit OfflineAudio(double sampleRate = 48000, bool present = true);

    // AudioOutput
    void open(std::shared_ptr<AudioGraph> graph) override;
    AudioState state() const override { return state_; }
    void resume() override;
    void suspend() override;

    // AudioTimers
    Id start(double ms, std::function<void()> action) override;
    void cancel(Id id) override;

    // Renders up to `seconds` of written time, appending the samples to
    // `out` (when given) and firing the timers on the way, each at its sample.
    void renderUntil(double seconds, std::vector<float>* out = nullptr);
    double time() const { return static_cast<double>(position_) / rate_; }
    std::size_t pendingTimers() const { return timers_.size(); }
    int opens() const { return opens_; }
    const std::shared_ptr<AudioGraph>& graph() const { return graph_; }

  private:
    void fireDue();

    double rate_;
    bool present_;
    AudioState state_ = AudioState::None;
    std::shared_ptr<AudioGraph> graph_;
    int opens_ = 0;
    std::int64_t position_ = 0;  // samples written
    Id lastId_ = 0;
    // Due sample and id, so that timers due together fire in the order started.
    std::map<std::pair<std::int64_t, Id>, std::function<void()>> timers_;
    std::vector<float> block_;
};

}  // namespace orv::monitor
