/*
 * Runs time as a count of written samples. renderUntil cuts its work at each timer's due sample
 * and renders that block, which stays silent unless a graph is open and running. It then fires the
 * timers now due, so every action sees the time it asked for.
 */
#include "monitor/core/offline_audio.h"

#include <algorithm>
#include <cmath>

#include "monitor/core/audio_graph.h"

namespace orv::monitor {

// A rate that is zero, negative or NaN fails the test and falls back to 48000.
OfflineAudio::OfflineAudio(double sampleRate, bool present)
    : rate_(sampleRate > 0 ? sampleRate : 48000), present_(present) {}

void OfflineAudio::open(std::shared_ptr<AudioGraph> graph) {
    ++opens_;
    // Every call is counted, but an absent output stays None, and reopening the same graph leaves
    // a suspended state as it is.
    if (!present_ || graph_ == graph) return;
    graph_ = std::move(graph);
    state_ = AudioState::Running;
}

void OfflineAudio::resume() {
    if (state_ == AudioState::Suspended) state_ = AudioState::Running;
}

void OfflineAudio::suspend() {
    if (state_ == AudioState::Running) state_ = AudioState::Suspended;
}

AudioTimers::Id OfflineAudio::start(double ms, std::function<void()> action) {
    // Negative or non-finite delays fall due at once; 10 ms at 48000 gives 480 samples, so the
    // timer falls due 480 samples on.
    const double samples = std::isfinite(ms) ? std::max(0.0, ms) / 1000.0 * rate_ : 0.0;
    // A timer never fires before its time; a hair of rounding does not delay it a sample.
    const auto due = position_ + static_cast<std::int64_t>(std::ceil(samples - 1e-6));
    const Id id = ++lastId_;
    timers_.emplace(std::make_pair(due, id), std::move(action));
    return id;
}

void OfflineAudio::cancel(Id id) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->first.second == id) {
            timers_.erase(it);
            return;
        }
    }
}

void OfflineAudio::fireDue() {
    while (!timers_.empty() && timers_.begin()->first.first <= position_) {
        // The action is taken out before it runs, so it may start or cancel timers; one started
        // with zero delay fires in this same loop.
        auto action = std::move(timers_.begin()->second);
        timers_.erase(timers_.begin());
        action();
    }
}

void OfflineAudio::renderUntil(double seconds, std::vector<float>* out) {
    const auto target = static_cast<std::int64_t>(std::llround(seconds * rate_));
    fireDue();
    while (position_ < target) {
        std::int64_t next = target;
        if (!timers_.empty()) next = std::min(next, timers_.begin()->first.first);
        const auto n = static_cast<std::size_t>(next - position_);
        block_.assign(n, 0.0f);
        if (graph_ && state_ == AudioState::Running) graph_->render(block_.data(), n);
        if (out) out->insert(out->end(), block_.begin(), block_.end());
        position_ = next;
        fireDue();
    }
}

}  // namespace orv::monitor
