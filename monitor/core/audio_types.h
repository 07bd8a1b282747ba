#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::monitor {

// The five sound channels, each with its own level, mixed into the master.
enum class Bus : std::uint8_t { Alarm, Action, Ambient, Ecg, Voice, Count };

inline constexpr std::size_t kBusCount = static_cast<std::size_t>(Bus::Count);
inline constexpr std::array<std::string_view, kBusCount> kBusKeys = {"alarm", "action", "ambient", "ecg",
                                                                     "voice"};

constexpr std::size_t indexOf(Bus bus) {
    return static_cast<std::size_t>(bus);
}

enum class Waveform : std::uint8_t { Sine, Square, Sawtooth, Triangle, Count };

inline constexpr std::array<std::string_view, 4> kWaveformKeys = {"sine", "square", "sawtooth", "triangle"};

enum class FilterType : std::uint8_t { None, LowPass, HighPass, BandPass };

inline constexpr std::array<std::string_view, 4> kFilterKeys = {"none", "lowpass", "highpass", "bandpass"};

// What the device's stream is doing: none (no device, or it failed), created
// but not running, or playing.
enum class AudioState : std::uint8_t { None, Suspended, Running };

constexpr std::string_view audioStateName(AudioState state) {
    switch (state) {
        case AudioState::Running:
            return "running";
        case AudioState::Suspended:
            return "suspended";
        case AudioState::None:
            break;
    }
    return "none";
}

// The key's entry in `keys`, or nothing for an unknown key.
template <typename Enum, std::size_t N>
std::optional<Enum> enumFromKey(const std::array<std::string_view, N>& keys, std::string_view key) {
    for (std::size_t i = 0; i < N; ++i) {
        if (keys[i] == key) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

}  // namespace orv::monitor
