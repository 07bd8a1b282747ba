#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace orv::monitor {

// A fixed-capacity buffer that keeps the newest N values: pushing onto a full
// ring overwrites the oldest one. Storage never grows, so a monitor that runs
// for hours holds exactly as much memory as one that has just started.
template <typename T, std::size_t N>
class BoundedRing {
    static_assert(N > 0);

  public:
    static constexpr std::size_t kCapacity = N;

    void push(const T& value) {
        storage_[head_] = value;
        head_ = (head_ + 1) % N;
        if (size_ < N) ++size_;
    }
    void clear() {
        head_ = 0;
        size_ = 0;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == N; }

    // Element i counted from the oldest one held (0) to the newest (size() - 1).
    const T& operator[](std::size_t i) const { return storage_[(first() + i) % N]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return storage_[(head_ + N - 1) % N]; }

    // Slot of the raw storage that the next push writes; once the ring is full
    // it is also the slot of the oldest value.
    std::size_t head() const { return head_; }
    // The raw storage in slot order (valid slots only once full()).
    std::span<const T, N> raw() const { return storage_; }

    // The values held, oldest first, as at most two contiguous pieces, so that
    // a reader can walk them without a modulo per element.
    std::array<std::span<const T>, 2> segments() const {
        const std::size_t start = first();
        const std::size_t firstLength = start + size_ <= N ? size_ : N - start;
        return {std::span<const T>(storage_.data() + start, firstLength),
                std::span<const T>(storage_.data(), size_ - firstLength)};
    }

  private:
    std::size_t first() const { return (head_ + N - size_) % N; }

    std::array<T, N> storage_{};
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

}  // namespace orv::monitor
