#pragma once

#include "tools/orv-sim/sim_script.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace orv::sim {

// The output of a script that must run; a failure is reported with its error.
inline Json run(const Json& script) {
    std::string error;
    auto out = runScript(script, error);
    EXPECT_TRUE(out.has_value()) << error;
    return out.value_or(Json());
}

// Runs a shell command; returns its exit status (-1 when it did not exit)
// and what it wrote to standard output.
inline std::pair<int, std::string> runCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, {}};
    std::string text;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), pipe))
        text += buf.data();
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

}  // namespace orv::sim
