#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace orv::monitor {

// The five live traces of the bedside monitor, in display order.
enum class TraceChannel : std::size_t { Ecg, Art, Pleth, Etco2, Resp, Count };

inline constexpr std::size_t kTraceChannelCount = static_cast<std::size_t>(TraceChannel::Count);

inline constexpr std::array<std::string_view, kTraceChannelCount> kTraceChannelKeys = {"ecg", "art", "pleth",
                                                                                       "etco2", "resp"};

constexpr std::size_t indexOf(TraceChannel channel) {
    return static_cast<std::size_t>(channel);
}

}  // namespace orv::monitor
