/*
 * Holds the bleed-control methods, the fluid boluses and the eight blood types as constant tables.
 * Each table is handed out as a span, and the key lookups return nullptr for a key that is not in
 * them.
 */
#include "content/haemorrhage.h"

#include "content/find_row.h"

#include <algorithm>
#include <array>

namespace orv::content {

namespace {

constexpr std::array<BleedControlDef, 3> kBleedControls{{
    {"tourniquet", "止血带", 7, "适用于四肢大出血；记录上带时间"},
    {"pressure", "直接压迫", 5, "适用于表浅出血；骨盆出血无效"},
    {"pelvic", "骨盆带", 6, "骨盆骨折专用，减少骨盆容积与出血"},
}};

// The blood row's amount of 1 counts units of red cells, while the other rows count millilitres.
// For example, giving crystal adds 500 to the Crystal part of the tally, with a base rise of 10
// mmHg.
constexpr std::array<FluidKindDef, 3> kFluidKinds{{
    {"crystal", "晶体液", FluidPart::Crystal, 500, 10, "晶体液 500 ml"},
    {"colloid", "胶体", FluidPart::Colloid, 300, 14, "胶体 300 ml"},
    {"blood", "血制品", FluidPart::RedCells, 1, 22, "红细胞 1 U"},
}};

// Matching is by exact string, so "O-" is a blood type and "o-" or "O -" is not.
constexpr std::array<std::string_view, 8> kBloodTypes{"A+", "A-", "B+", "B-", "AB+", "AB-", "O+", "O-"};

}  // namespace

std::span<const BleedControlDef> bleedControls() {
    return kBleedControls;
}

const BleedControlDef* findBleedControl(std::string_view key) {
    return findRow(kBleedControls, key, &BleedControlDef::key);
}

std::span<const FluidKindDef> fluidKinds() {
    return kFluidKinds;
}

const FluidKindDef* findFluidKind(std::string_view key) {
    return findRow(kFluidKinds, key, &FluidKindDef::key);
}

std::span<const std::string_view> bloodTypes() {
    return kBloodTypes;
}

bool isBloodType(std::string_view type) {
    return std::find(kBloodTypes.begin(), kBloodTypes.end(), type) != kBloodTypes.end();
}

}  // namespace orv::content
