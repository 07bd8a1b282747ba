#include "engine/case_run.h"

namespace orv {

// The ventilator's pressures and alarms and the capnography reading arrive
// with the airway model; until then they read as a quiet, unconnected circuit.
VentState CaseRun::ventState() const {
    return {};
}

Etco2Label CaseRun::etco2Report() const {
    return {};
}

}  // namespace orv
