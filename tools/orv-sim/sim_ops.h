#pragma once

#include "common/json.h"
#include "engine/case_run.h"

#include <string>
#include <vector>

namespace orv::sim {

// Calls the run operation `name` with the script's `args`. An unknown name or
// an argument of the wrong kind gives false and the reason in `error`;
// operations that answer (an AED analysis, a drug order) put it in `result`.
bool callOp(CaseRun& run, const std::string& name, const Json& args, Json& result, std::string& error);

// What the driver keeps beside the run, as the program's shell does: the
// ticked post-resuscitation care items, empty at the start.
struct DriverState {
    std::vector<std::string> postCare;
};

// Whether `name` is one of the driver's own operations: the result card's
// teaching panel (postCare, togglePostCare, familyChoice), which reads the
// finished run and never changes it.
bool isDriverOp(const std::string& name);
// Calls that operation; as callOp, false with the reason in `error`.
bool callDriverOp(const CaseRun& run, DriverState& state, const std::string& name, const Json& args,
                  Json& result, std::string& error);

}  // namespace orv::sim
