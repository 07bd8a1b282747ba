#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <vector>

namespace orv::monitor {

// Noise buffers shared between the thread that schedules sounds and the one
// that renders them. The scheduling side takes a free slot, writes its
// samples and hands the slot over with the sound; the rendering side gives it
// back when the sound ends. A slot keeps its memory for the next sound, so
// once every slot has held its longest buffer nothing is allocated again.
class NoisePool {
  public:
    static constexpr std::size_t kSlots = 24;

    // Scheduling side: a free slot with room for `length` samples, or nothing
    // when every slot is playing.
    std::optional<std::size_t> acquire(std::size_t length);
    float* write(std::size_t slot) { return slots_[slot].samples.data(); }

    // Rendering side.
    const float* read(std::size_t slot) const { return slots_[slot].samples.data(); }
    void release(std::size_t slot) { slots_[slot].busy.store(false, std::memory_order_release); }

    std::size_t busySlots() const;

  private:
    struct Slot {
        std::vector<float> samples;
        std::atomic<bool> busy{false};
    };
    std::array<Slot, kSlots> slots_;
};

}  // namespace orv::monitor
