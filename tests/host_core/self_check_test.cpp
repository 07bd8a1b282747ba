/*
 * GoogleTest cases for the core self-check. runSelfCheck fills a SelfCheckReport with four
 * pass/fail items and two measured values. selfCheckText prints the report as compact JSON in a
 * fixed key order, and coreSelfCheck yields that text for a fresh run. The exact expected strings
 * pin both the numbers and the formatting.
 */
#include "host/core/self_check.h"

#include "common/json.h"
#include "host/core/core_patient.h"

#include <gtest/gtest.h>

namespace orv::host {
namespace {

constexpr const char* kExpected =
    R"({"name":"orv-core","version":"0.1.0","tests":4,"passed":4,"ok":true,"difficulty_mul":1,)"
    R"("spo2_after_cpr":99.5,"items":{"vitals":true,"cpr_spo2":true,"epi_interval":true,"score_zero":true}})";

TEST(SelfCheck, TextIsExactAndParsesAsJsonInKeyOrder) {
    const std::string text = coreSelfCheck();
    EXPECT_EQ(text, kExpected);
    const std::optional<Json> parsed = parseJson(text);
    ASSERT_TRUE(parsed);
    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed->items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "version", "tests", "passed", "ok", "difficulty_mul",
                                              "spo2_after_cpr", "items"}));
    EXPECT_EQ((*parsed)["spo2_after_cpr"].get<double>(), 99.5);
    // No space anywhere: the output is compact.
    EXPECT_EQ(text.find(' '), std::string::npos);
}

TEST(SelfCheck, CompressionTestEndsAtTheKnownValues) {
    const SelfCheckReport report = runSelfCheck();
    // The report keeps the raw 99.46; the text shows 99.5 because printing keeps one decimal.
    EXPECT_NEAR(report.spo2_after_cpr, 99.46, 1e-9);

    // The same run as the self-check, checked for the brain as well.
    CorePatient p;
    p.difficulty = CoreDifficulty::guided;
    for (int i = 0; i < 30; ++i) {
        p.press();
        p.step(0.1);
    }
    EXPECT_NEAR(p.spo2, 99.46, 1e-9);
    EXPECT_NEAR(p.brain, 149.424, 1e-9);
    EXPECT_EQ(p.cpr_presses, 30u);
}

TEST(SelfCheck, FailingItemsAreCountedAndPrinted) {
    SelfCheckReport report;
    report.vitals = true;
    report.cpr_spo2 = false;
    report.epi_interval = true;
    report.score_zero = true;
    report.passed = 3;
    report.ok = false;
    // Printing keeps one decimal, so 87.25 becomes 87.3 and 1.3 stays 1.3.
    report.difficulty_mul = 1.3;
    report.spo2_after_cpr = 87.25;
    EXPECT_EQ(
        selfCheckText(report),
        R"({"name":"orv-core","version":"0.1.0","tests":4,"passed":3,"ok":false,"difficulty_mul":1.3,)"
        R"("spo2_after_cpr":87.3,"items":{"vitals":true,"cpr_spo2":false,"epi_interval":true,"score_zero":true}})");
}

}  // namespace
}  // namespace orv::host
