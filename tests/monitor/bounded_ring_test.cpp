/*
 * Tests a fixed-capacity ring that keeps the newest N pushed values and overwrites the oldest once
 * full. Each fill level is read two ways: by logical index, where 0 is the oldest, and by the
 * contiguous pieces that segments() returns, and both must give the same oldest-first order across
 * several wraps. head() and raw() expose the storage slots directly. clear() empties the ring,
 * after which it fills again from one value.
 */
#include "monitor/core/bounded_ring.h"

#include <vector>

#include <gtest/gtest.h>

namespace orv::monitor {
namespace {

// Walks logical indices 0..size()-1 through operator[], so index 0 is the oldest value kept.
template <typename Ring>
std::vector<int> inOrder(const Ring& ring) {
    std::vector<int> out;
    for (std::size_t i = 0; i < ring.size(); ++i)
        out.push_back(ring[i]);
    return out;
}

// Joins the pieces from segments() in order. Once the data wraps past the end of storage, it spans
// two pieces.
template <typename Ring>
std::vector<int> bySegments(const Ring& ring) {
    std::vector<int> out;
    for (const auto& part : ring.segments())
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(BoundedRing, KeepsTheNewestValuesOldestFirst) {
    BoundedRing<int, 4> ring;
    EXPECT_TRUE(ring.empty());
    EXPECT_TRUE(bySegments(ring).empty());
    // Every fill level, including several laps around the storage.
    for (int n = 1; n <= 11; ++n) {
        ring.push(n);
        std::vector<int> expected;
        for (int v = std::max(1, n - 3); v <= n; ++v)
            expected.push_back(v);
        ASSERT_EQ(inOrder(ring), expected) << n;
        ASSERT_EQ(bySegments(ring), expected) << n;
        EXPECT_EQ(ring.front(), expected.front());
        EXPECT_EQ(ring.back(), n);
        EXPECT_EQ(ring.full(), n >= 4);
    }
}

// With capacity 3, pushing 1..4 overwrites slot 0 with 4, so head is 1, and slot 1 holds 2, the
// oldest value still kept.
TEST(BoundedRing, HeadIsWhereTheNextValueGoes) {
    BoundedRing<int, 3> ring;
    for (int v : {1, 2, 3, 4})
        ring.push(v);
    EXPECT_EQ(ring.head(), 1u);
    EXPECT_EQ(ring.raw()[ring.head()], 2);  // full: the slot under the head holds the oldest
    ring.push(5);
    EXPECT_EQ(ring.raw()[1], 5);
}

TEST(BoundedRing, ClearEmptiesWithoutShrinking) {
    BoundedRing<int, 3> ring;
    for (int v : {1, 2, 3, 4})
        ring.push(v);
    ring.clear();
    EXPECT_EQ(ring.size(), 0u);
    EXPECT_TRUE(bySegments(ring).empty());
    ring.push(9);
    EXPECT_EQ(inOrder(ring), std::vector<int>{9});
}

}  // namespace
}  // namespace orv::monitor
