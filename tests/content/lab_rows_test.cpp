/*
 * Checks that the lab sheet holds exactly eight rows in this order, each with a unique key and a
 * non-empty name, unit and reference range. findLabRow must return that same row by exact,
 * case-sensitive key.
 */
#include "content/lab_rows.h"

#include <gtest/gtest.h>

#include <set>

namespace orv::content {
namespace {

TEST(LabRows, EightUniqueLinesInSheetOrderEachWithUnitAndRange) {
    const std::string_view order[] = {"wbc", "hb", "plt", "k", "na", "lac", "glu", "cr"};
    ASSERT_EQ(labRows().size(), std::size(order));
    std::set<std::string_view> keys;
    for (size_t i = 0; i < labRows().size(); ++i) {
        const LabRowDef& row = labRows()[i];
        EXPECT_EQ(row.key, order[i]);
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        EXPECT_FALSE(row.name.empty()) << row.key;
        EXPECT_FALSE(row.unit.empty()) << row.key;
        EXPECT_FALSE(row.ref.empty()) << row.key;
        EXPECT_EQ(findLabRow(row.key), &row);
    }
    EXPECT_EQ(findLabRow("K"), nullptr);
    EXPECT_EQ(findLabRow("k")->name, "血钾 K⁺");
    // The decimals field differs per row: one for k, zero for hb.
    EXPECT_EQ(findLabRow("k")->decimals, 1);
    EXPECT_EQ(findLabRow("hb")->decimals, 0);
}

}  // namespace
}  // namespace orv::content
