/*
 * Checks the bleeding-control and fluid tables and the blood-type list. Every key must be unique,
 * and each finder must return the address of the very table row it came from. Lookups match keys
 * exactly, so a differently cased or unlisted key gives nullptr.
 */
#include "content/haemorrhage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orv::content {
namespace {

TEST(HaemorrhageTables, MethodsKindsAndTypesAreCompleteAndLookedUpByKey) {
    std::set<std::string_view> keys;
    for (const BleedControlDef& m : bleedControls()) {
        EXPECT_TRUE(keys.insert(m.key).second) << m.key;
        EXPECT_EQ(findBleedControl(m.key), &m);
        EXPECT_GT(m.dur, 0);
        EXPECT_FALSE(m.label.empty() || m.note.empty()) << m.key;
    }
    EXPECT_EQ(keys, (std::set<std::string_view>{"tourniquet", "pressure", "pelvic"}));

    keys.clear();
    for (const FluidKindDef& f : fluidKinds()) {
        EXPECT_TRUE(keys.insert(f.key).second) << f.key;
        EXPECT_EQ(findFluidKind(f.key), &f);
        EXPECT_GT(f.amount, 0);
        EXPECT_GT(f.baseGain, 0);
    }
    EXPECT_EQ(keys, (std::set<std::string_view>{"crystal", "colloid", "blood"}));
    EXPECT_EQ(findBleedControl("Tourniquet"), nullptr);
    EXPECT_EQ(findFluidKind("saline"), nullptr);

    // Blood types must come back in this fixed order. Joining them with trailing spaces lets one
    // comparison check both the order and the count.
    std::string order;
    for (std::string_view t : bloodTypes()) {
        EXPECT_TRUE(isBloodType(t));
        order += std::string(t) + " ";
    }
    EXPECT_EQ(order, "A+ A- B+ B- AB+ AB- O+ O- ");
    for (const char* not_a_type : {"", "O", "C+", "ab+", "O+ "})
        EXPECT_FALSE(isBloodType(not_a_type)) << not_a_type;
}

}  // namespace
}  // namespace orv::content
