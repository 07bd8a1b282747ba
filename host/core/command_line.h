#pragma once

#include "common/json.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace orv::host {

// A host command asked for from a terminal:
//   orv --command NAME [--arg KEY=VALUE ...]
struct CommandRequest {
    std::string name;
    Json args = Json::object();
};

// Outcome of reading the program's arguments (without the program name).
struct CommandLine {
    // No host command was asked for: open the window.
    bool openWindow = true;
    std::optional<CommandRequest> request;
    // Set when the arguments cannot be understood.
    std::string usageError;
};

CommandLine parseCommandLine(const std::vector<std::string>& args);

// Runs the command and prints its reply: a string result as its text, any
// other result as compact JSON, on `out` with exit status 0; an error on `err`
// with exit status 1.
int runCommandRequest(const CommandRequest& request, std::ostream& out, std::ostream& err);

// Handles a terminal command when one was asked for and returns its exit
// status (2 for arguments that cannot be understood); nothing when the window
// should open instead.
std::optional<int> runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orv::host
