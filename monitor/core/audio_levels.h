#pragma once

#include <optional>

#include "monitor/core/audio_types.h"

namespace orv::monitor {

// Linear gains of the master and of each bus.
struct AudioLevels {
    double master = 0.9;
    double alarm = 1;
    double action = 1;
    double ambient = 0.7;
    double ecg = 1;
    double voice = 1;

    double bus(Bus bus) const;
    bool operator==(const AudioLevels&) const = default;
};

// Levels to change; the others stay as they are.
struct PartialLevels {
    std::optional<double> master{};
    std::optional<double> alarm{};
    std::optional<double> action{};
    std::optional<double> ambient{};
    std::optional<double> ecg{};
    std::optional<double> voice{};
};

}  // namespace orv::monitor
