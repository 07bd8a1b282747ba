#pragma once

#include <span>
#include <string_view>

namespace orv::content {

// A way of stopping a bleed offered by the tool menu: its label, how many
// seconds it takes, and a hint for the menu on where it works.
struct BleedControlDef {
    std::string_view key;
    std::string_view label;
    double dur;  // seconds
    std::string_view note;
};

// Which part of the run's fluid tally a bolus adds to.
enum class FluidPart { Crystal, Colloid, RedCells };

// A fluid bolus: `amount` is millilitres for crystalloid and colloid and
// units for red cells; `baseGain` is the systolic rise in mmHg before the
// volume response scales it; `volumeText` names the bolus in the log.
struct FluidKindDef {
    std::string_view key;
    std::string_view label;
    FluidPart part;
    double amount;
    double baseGain;  // mmHg
    std::string_view volumeText;
};

std::span<const BleedControlDef> bleedControls();
const BleedControlDef* findBleedControl(std::string_view key);

std::span<const FluidKindDef> fluidKinds();
const FluidKindDef* findFluidKind(std::string_view key);

// The eight ABO/Rh types, in the order the transfusion panel offers them;
// the patient's type is drawn from this list.
std::span<const std::string_view> bloodTypes();
bool isBloodType(std::string_view type);

}  // namespace orv::content
