/*
 * Checks the procedure tables. There are four venous sites, exactly two of them central, and the
 * intraosseous kits are sorted by duration with success strictly between 0.5 and 1. Complication
 * bands are picked from a draw in [0, 1), and each ultrasound exam's findings must end in a
 * fallback row.
 */
#include "content/procedures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orv::content {
namespace {

TEST(ProcedureTables, SitesAndKitsAreUniqueAndPlausible) {
    std::set<std::string_view> central;
    for (const VenousSite& s : venousSites()) {
        EXPECT_EQ(findVenousSite(s.key), &s);
        if (s.central) central.insert(s.key);
    }
    EXPECT_EQ(venousSites().size(), 4u);
    EXPECT_EQ(central, (std::set<std::string_view>{"rightIJ", "leftSubclavian"}));
    EXPECT_EQ(findVenousSite("io"), nullptr);

    // Starting at 0 also forces the first kit's duration to be positive, besides each later kit
    // taking longer than the one before.
    double lastDur = 0;
    for (const IoKit& k : ioKits()) {
        EXPECT_EQ(findIoKit(k.key), &k);
        EXPECT_GT(k.durSec, lastDur) << "kits are listed from quickest to slowest";
        EXPECT_GT(k.success, 0.5);
        EXPECT_LT(k.success, 1);
        lastDur = k.durSec;
    }
    EXPECT_EQ(findIoKit("sternal"), nullptr);
}

// The bands split [0, 1) at 0.7, 0.8 and 0.9. Each pair of cases hits one band's lower edge and a
// value just under the next edge, so 0.7999 must still map to pneumothorax.
TEST(ProcedureTables, ComplicationBandsCoverEveryDrawInOrder) {
    const struct {
        double u;
        const char* key;
    } cases[] = {{0, "none"},       {0.6999, "none"},     {0.7, "pneumothorax"}, {0.7999, "pneumothorax"},
                 {0.8, "hematoma"}, {0.8999, "hematoma"}, {0.9, "arterial"},     {0.99999, "arterial"}};
    for (const auto& c : cases)
        EXPECT_EQ(cvcComplicationFor(c.u).key, c.key) << c.u;
    for (const CvcComplication& c : cvcComplications()) {
        EXPECT_EQ(c.echo.empty(), c.effect == LineInjury::None) << c.key;
        EXPECT_EQ(c.note.empty(), c.effect == LineInjury::None) << c.key;
    }
}

TEST(ProcedureTables, EveryExamEndsWithAFallbackFinding) {
    EXPECT_EQ(ultrasoundExam("efast").label, "eFAST");
    EXPECT_EQ(ultrasoundExam("cardiac").label, "心功能");
    // Any key other than efast or cardiac, including the empty string, falls back to the lung
    // exam.
    for (const char* other : {"lung", "pleura", ""})
        EXPECT_EQ(ultrasoundExam(other).label, "肺超声") << other;
    for (const UltrasoundExam& exam : ultrasoundExams()) {
        const UltrasoundFinding* last = nullptr;
        for (const UltrasoundFinding& f : ultrasoundFindings()) {
            if (f.exam != exam.key) continue;
            EXPECT_TRUE(last == nullptr || last->when != ScanCondition::Otherwise)
                << "nothing after the fallback";
            EXPECT_FALSE(f.finding.empty() || f.hint.empty());
            last = &f;
        }
        ASSERT_NE(last, nullptr) << exam.key;
        EXPECT_EQ(last->when, ScanCondition::Otherwise) << exam.key;
    }
}

}  // namespace
}  // namespace orv::content
