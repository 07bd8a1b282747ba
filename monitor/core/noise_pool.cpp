/*
 * Scans the slots in order for one the rendering side has released, grows its buffer only when it
 * is too short, and marks it busy; busySlots counts the marked slots.
 */
#include "monitor/core/noise_pool.h"

namespace orv::monitor {

std::optional<std::size_t> NoisePool::acquire(std::size_t length) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        Slot& slot = slots_[i];
        if (slot.busy.load(std::memory_order_acquire)) continue;
        if (slot.samples.size() < length) slot.samples.resize(length);
        slot.busy.store(true, std::memory_order_relaxed);
        return i;
    }
    return std::nullopt;
}

std::size_t NoisePool::busySlots() const {
    std::size_t n = 0;
    for (const Slot& slot : slots_)
        n += slot.busy.load(std::memory_order_acquire) ? 1 : 0;
    return n;
}

}  // namespace orv::monitor
