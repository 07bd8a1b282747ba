/*
 * Holds the eight lines of the emergency blood-count sheet as a constant table. The table is
 * returned whole as a span or searched line by line for a key, giving nullptr when the key is
 * absent.
 */
#include "content/lab_rows.h"

#include <array>

namespace orv::content {

namespace {

// The decimals column sets the printed precision: white cells show one place, such as 6.2, and
// haemoglobin shows none, such as 142.
constexpr std::array<LabRowDef, 8> kLabRows{{
    {"wbc", "白细胞 WBC", "×10⁹/L", "3.5–9.5", 1},
    {"hb", "血红蛋白 HGB", "g/L", "130–175", 0},
    {"plt", "血小板 PLT", "×10⁹/L", "125–350", 0},
    {"k", "血钾 K⁺", "mmol/L", "3.5–5.5", 1},
    {"na", "血钠 Na⁺", "mmol/L", "137–147", 0},
    {"lac", "乳酸 Lac", "mmol/L", "<2.0", 1},
    {"glu", "血糖 Glu", "mmol/L", "3.9–6.1", 1},
    {"cr", "肌酐 Cr", "μmol/L", "57–111", 0},
}};

}  // namespace

std::span<const LabRowDef> labRows() {
    return kLabRows;
}

const LabRowDef* findLabRow(std::string_view key) {
    // Compares whole strings exactly and returns the first matching row.
    for (const auto& row : kLabRows) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

}  // namespace orv::content
