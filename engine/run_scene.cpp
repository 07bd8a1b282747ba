#include "engine/case_run.h"

namespace orv {

// Temperature, timed notes, scripted actions and decision branches arrive
// with the scene model; until then these steps leave the run alone.
void CaseRun::tickTemp(double) {}
void CaseRun::tickEvents(double) {}
void CaseRun::tickScripts(double) {}
void CaseRun::tickBranch(double) {}

}  // namespace orv
