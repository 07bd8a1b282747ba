#pragma once

#include "common/json.h"
#include "content/case_def.h"

#include <span>
#include <string>
#include <vector>

namespace orv::content {

// What is wrong with one member of a case record ("vitals.hr", "sop[2].text").
struct CaseProblem {
    std::string member;
    std::string what;
};

// A case as JSON: members in catalogue order, absent fields left out. The one
// form of a case for the catalogue file, user cases, exports and imports.
Json caseToJson(const CaseDef& caseDef);
Json casesToJson(std::span<const CaseDef> cases);

// Reads a case. Missing required members, members of the wrong type and
// unknown members are listed in `problems` when given; such a member keeps
// its default and the rest is still read. Keys are not checked here.
CaseDef caseFromJson(const Json& json, std::vector<CaseProblem>* problems = nullptr);

// {name, age, weight, sex}
Json patientToJson(const PatientInfo& patient);

}  // namespace orv::content
