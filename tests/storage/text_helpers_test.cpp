/*
 * Table-driven checks of three text helpers. trimSpaces strips Unicode white space, such as
 * ideographic and no-break spaces, from both ends. cutToUtf16Units shortens text to a count of
 * UTF-16 code units without splitting a surrogate pair. The time formatters turn epoch
 * milliseconds into ISO UTC text, or into a local file stamp using a clock's offset.
 */
#include "storage/name_text.h"
#include "storage/time_text.h"

#include <gtest/gtest.h>

namespace orv::storage {
namespace {

TEST(TrimSpaces, RemovesTheWhiteSpaceOfEveryScriptAtBothEnds) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  名字 ", "名字"},
        {"\u3000名 字\u3000", "名 字"},
        {"\u00a0\ufeffx\u2009", "x"},
        {"\t\r\n", ""},
        {"", ""},
        {"a", "a"},
        {"\u200bzero\u200b", "\u200bzero\u200b"},  // zero-width space is not white space
    };
    for (const auto& c : cases)
        EXPECT_EQ(trimSpaces(c.in), c.out) << c.in;
}

TEST(CutToUtf16Units, CountsCodeUnitsAndNeverSplitsAPair) {
    const struct {
        const char* in;
        std::size_t units;
        const char* out;
    } cases[] = {
        {"abcdef", 3, "abc"},   {"心率血压", 2, "心率"}, {"a🫀b", 2, "a"},
        {"a🫀b", 3, "a🫀"}, {"short", 30, "short"},  {"", 5, ""},
    };
    // The heart emoji takes two UTF-16 units. With a limit of 2, the cut after 'a' would land
    // inside its pair, so only 'a' is kept; a limit of 3 keeps the emoji whole.
    for (const auto& c : cases)
        EXPECT_EQ(cutToUtf16Units(c.in, c.units), c.out) << c.in << " " << c.units;
}

TEST(TimeText, IsoTimeInUtcAndFileStampInLocalTime) {
    EXPECT_EQ(isoTimestamp(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(isoTimestamp(1767323045042), "2026-01-02T03:04:05.042Z");
    // -1 ms becomes the millisecond before the epoch, so negative times round down rather than
    // toward zero.
    EXPECT_EQ(isoTimestamp(-1), "1969-12-31T23:59:59.999Z");
    // The offset acts as minutes east of UTC. 480 turns 03:04:05 UTC into 11:04:05, and -300 moves
    // it back past midnight to 22:04:05 the day before.
    EXPECT_EQ(fileTimeStamp(FixedClock(1767323045000, 480)), "20260102-110405");
    EXPECT_EQ(fileTimeStamp(FixedClock(1767323045000, -300)), "20260101-220405");
}

}  // namespace
}  // namespace orv::storage
