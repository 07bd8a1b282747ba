#pragma once

#include "common/json.h"

#include <string>
#include <string_view>

namespace orv::host {

// A host command's reply: the result when ok, else the error text.
struct HostReply {
    bool ok = false;
    Json result;
    std::string error;

    static HostReply success(Json value) { return {true, std::move(value), {}}; }
    static HostReply failure(std::string message) { return {false, Json(), std::move(message)}; }
};

// The accepted heart-rate range is 0..300 bpm, both ends included; outside it
// the error names the value ("心率超出可接受范围：301 bpm").
HostReply validate_hr(double hrBpm);

// The number as the error text writes it: plain decimal, no exponent, no ".0".
std::string plainDecimal(double x);

// The one entry point for the host commands core_selfcheck, validate_hr and
// app_info. `args` is the argument object (null or {} when there are none);
// unknown members are ignored. A missing or non-numeric hrBpm and an unknown
// command name are errors, never exceptions.
HostReply invokeHostCommand(std::string_view name, const Json& args);

}  // namespace orv::host
