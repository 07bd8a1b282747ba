#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "monitor/core/audio_types.h"

namespace orv::monitor {

class AudioGraph;

// The device the AudioEngine plays on. The desktop's is a Qt audio sink on
// its own thread; tests and the WAV tool render by hand.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Plays `graph` on the default device: the first time it is called, and
    // again when a device appeared or changed since; otherwise nothing.
    virtual void open(std::shared_ptr<AudioGraph> graph) = 0;
    virtual AudioState state() const = 0;
    virtual void resume() = 0;
    virtual void suspend() = 0;
};

// One-shot timers on the thread that calls the engine.
class AudioTimers {
  public:
    using Id = std::uint64_t;
    virtual ~AudioTimers() = default;
    // Calls `action` once after `ms` milliseconds; ids are never 0.
    virtual Id start(double ms, std::function<void()> action) = 0;
    virtual void cancel(Id id) = 0;
};

// The learner's first gestures on the window (pointer, key or touch).
class GestureSource {
  public:
    virtual ~GestureSource() = default;
    // Calls `onGesture` at every gesture until `stopListening()`.
    virtual void listen(std::function<void()> onGesture) = 0;
    virtual void stopListening() = 0;
};

}  // namespace orv::monitor
