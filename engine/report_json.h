#pragma once

#include "common/json.h"
#include "engine/reports.h"

namespace orv {

// The reports as JSON objects, members in the order the report sheets list
// them; the headless driver answers with these and the snapshot embeds them.
Json reportJson(const BloodGas& gas);
Json reportJson(const AcidBase& reading);
Json reportJson(const Electrolytes& panel);
Json reportJson(const PotassiumEcg& stage);
Json reportJson(const Ecg12Reading& reading);
Json reportJson(const Sbar& handover);

}  // namespace orv
