#pragma once

#include <span>
#include <string_view>

namespace orv::content {

// One line of the emergency blood-count sheet: what is measured, in which
// unit, and the reference range printed beside it.
struct LabRowDef {
    std::string_view key;
    std::string_view name;
    std::string_view unit;
    std::string_view ref;
    int decimals;  // places the value is printed with
};

// The eight lines in the order the sheet prints them.
std::span<const LabRowDef> labRows();
const LabRowDef* findLabRow(std::string_view key);

}  // namespace orv::content
