#pragma once

#include <span>
#include <string_view>

namespace orv::content {

// A heading of the drug panel: the drugs of one category are listed under its
// title and the clinical question that leads to them.
struct DrugCategory {
    std::string_view key;
    std::string_view title;
    std::string_view question;
};

// One row of the drug catalogue, with the teaching texts the panel shows.
struct DrugDef {
    std::string_view key;
    std::string_view name;
    std::string_view group;  // DrugCategory key
    std::string_view route;
    std::string_view dose;  // dose as displayed, not the amount recorded
    std::string_view indication;
    std::string_view mechanism;
    std::string_view caution;  // empty: the drug carries no caution
    bool needsLine;            // needs intravenous or intraosseous access
};

// The four categories in display order.
std::span<const DrugCategory> drugCategories();
const DrugCategory* findDrugCategory(std::string_view key);

// All 60 drugs in catalogue order.
std::span<const DrugDef> drugs();
const DrugDef* findDrug(std::string_view key);

}  // namespace orv::content
