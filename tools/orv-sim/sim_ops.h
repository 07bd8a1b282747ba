#pragma once

#include "common/json.h"
#include "engine/case_run.h"

#include <string>

namespace orv::sim {

// Calls the run operation `name` with the script's `args`. An unknown name or
// an argument of the wrong kind gives false and the reason in `error`;
// operations that answer (an AED analysis, a drug order) put it in `result`.
bool callOp(CaseRun& run, const std::string& name, const Json& args, Json& result, std::string& error);

}  // namespace orv::sim
