#pragma once

#include "content/case_def.h"
#include "content/case_json.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::content {

// A case catalogue as read: the cases that passed every check, in file order,
// and one line for each problem of a record that was left out.
struct CaseCatalogue {
    std::vector<CaseDef> cases;
    std::vector<std::string> problems;
};

// Reads a catalogue file strictly: each record must read cleanly, use only
// known keys (module, rhythm, scene, cause, tags, toxin), give age and weight
// as [min, max] with min ≤ max, stars 1-3, a unique id and `no` equal to its
// position. A record that fails is left out; each problem names the record's
// position, its id and the member.
CaseCatalogue parseCatalogue(std::string_view text);

// The key problems of a case that reads cleanly, as parseCatalogue checks them.
void checkCaseKeys(const CaseDef& caseDef, std::vector<CaseProblem>& problems);

// The catalogue file packed into the program, unchanged.
std::string_view builtinCaseText();

// The built-in catalogue, read and checked on first use.
const CaseCatalogue& builtinCatalogue();
std::span<const CaseDef> builtinCases();

// The built-in case with that id, or null; user cases are not found.
const CaseDef* findCase(std::string_view id);

// The built-in cases followed by the user cases in stored order, the user
// cases numbered from 77 on whatever they stored.
std::vector<CaseDef> allCases(std::span<const CaseDef> userCases);

// The stand-in case of a run started from a bare rhythm key.
CaseDef freeRhythmCase(std::string_view rhythmKey);

}  // namespace orv::content
