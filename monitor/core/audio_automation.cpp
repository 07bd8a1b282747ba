#include "monitor/core/audio_automation.h"

#include <algorithm>
#include <cmath>

namespace orv::monitor {

namespace {

// Value between `from` and `to` of an event of kind `kind`, at the fraction
// `f` (0..1) of the way.
double between(Automation::Kind kind, double from, double to, double f) {
    if (kind == Automation::Kind::Linear) return from + (to - from) * f;
    if (kind == Automation::Kind::Exponential && from * to > 0) return from * std::pow(to / from, f);
    return from;
}

}  // namespace

void Automation::add(const Event& event) {
    if (!std::isfinite(event.time) || !std::isfinite(event.value)) return;
    if (count_ == kCapacity) {
        // Full: the oldest event goes; the value it set is carried by the next.
        std::move(events_.begin() + 1, events_.begin() + static_cast<std::ptrdiff_t>(count_),
                  events_.begin());
        --count_;
    }
    // Kept in time order; an event at the same time as others goes after them.
    std::size_t at = count_;
    while (at > 0 && events_[at - 1].time > event.time) {
        events_[at] = events_[at - 1];
        --at;
    }
    events_[at] = event;
    ++count_;
}

std::size_t Automation::nextAfter(double time) const {
    std::size_t k = 0;
    while (k < count_ && events_[k].time <= time)
        ++k;
    return k;
}

double Automation::valueAt(double time) const {
    const std::size_t k = nextAfter(time);
    const double held = k > 0 ? events_[k - 1].value : initial_;
    if (k == count_ || k == 0) return held;
    const Event& prev = events_[k - 1];
    const Event& next = events_[k];
    const double span = next.time - prev.time;
    if (span <= 0) return held;
    return between(next.kind, prev.value, next.value, (time - prev.time) / span);
}

void Automation::holdAt(double time) {
    const double value = valueAt(time);
    count_ = nextAfter(time);
    add({Kind::Set, time, value});
}

void Automation::prune(double time) {
    const std::size_t k = nextAfter(time);
    if (k <= 1) return;
    // The last event at or before `time` is where a running ramp starts.
    const std::size_t keep = k - 1;
    std::move(events_.begin() + static_cast<std::ptrdiff_t>(keep),
              events_.begin() + static_cast<std::ptrdiff_t>(count_), events_.begin());
    count_ -= keep;
}

bool Automation::settledAfter(double time) const {
    return nextAfter(time) == count_;
}

void Automation::fill(double start, double rate, std::size_t n, float* out) const {
    // Worked out in sample positions relative to `start`, one stretch between
    // events at a time, stepping the value instead of recomputing it.
    std::size_t k = 0;
    std::size_t i = 0;
    while (i < n) {
        const double pos = static_cast<double>(i);
        while (k < count_ && (events_[k].time - start) * rate <= pos)
            ++k;
        const double held = k > 0 ? events_[k - 1].value : initial_;
        std::size_t end = n;
        if (k < count_) {
            const double nextPos = std::ceil((events_[k].time - start) * rate);
            end = std::min(n, std::max(i + 1, static_cast<std::size_t>(nextPos)));
        }
        const bool ramp = k > 0 && k < count_ && events_[k].kind != Kind::Set;
        if (!ramp) {
            std::fill(out + i, out + end, static_cast<float>(held));
            i = end;
            continue;
        }
        const Event& prev = events_[k - 1];
        const Event& next = events_[k];
        const double span = (next.time - prev.time) * rate;  // in samples
        const double done = (start - prev.time) * rate + pos;
        if (next.kind == Kind::Linear) {
            const double step = (next.value - prev.value) / span;
            double v = prev.value + step * done;
            for (; i < end; ++i, v += step)
                out[i] = static_cast<float>(v);
        } else if (prev.value * next.value > 0) {
            const double ratio = std::pow(next.value / prev.value, 1.0 / span);
            double v = prev.value * std::pow(next.value / prev.value, done / span);
            for (; i < end; ++i, v *= ratio)
                out[i] = static_cast<float>(v);
        } else {
            std::fill(out + i, out + end, static_cast<float>(prev.value));
            i = end;
        }
    }
}

}  // namespace orv::monitor
