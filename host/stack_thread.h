#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace orv::host {

// The start-up context is built on a thread of its own with this stack.
inline constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;

struct StackThreadResult {
    enum class Status { finished, couldNotStart, threw };
    Status status = Status::finished;
    // What the job threw, when it did.
    std::string message;
};

// Runs `job` on a new thread with a stack of `stackBytes` and waits for it.
// An exception thrown by the job is caught on that thread and reported.
StackThreadResult runOnStackThread(std::size_t stackBytes, const std::function<void()>& job);

}  // namespace orv::host
