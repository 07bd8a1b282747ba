/*
 * Tests the organ-support procedures on CaseRun. For CRRT it covers the list of indications, the
 * order of the gates (scene, then vascular access, then indication) and the steady removal of
 * potassium. For ECMO it covers the eligibility rules and the support of oxygenation and pressure
 * on every tick. sceneRun builds demo-difficulty runs with a chosen scene and tags.
 */
#include "engine/case_run.h"
#include "procedure_fixture.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::advance;
using test::hasNote;
using test::hasToast;
using test::kFrame;
using test::plainRun;

CaseRun sceneRun(const std::string& rhythm, const std::string& scene, std::vector<std::string> tags = {}) {
    RunOptions o;
    o.scene = scene;
    o.tags = std::move(tags);
    return plainRun(rhythm, "demo", o);
}

TEST(Crrt, ReasonsNameWhatCallsForIt) {
    CaseRun hyperK = sceneRun("HyperK", "icu");
    EXPECT_EQ(hyperK.crrtStatus().reasons, (std::vector<std::string>{"高钾 6.8 mmol/L", "酸中毒 pH 7.03"}));
    EXPECT_TRUE(hyperK.crrtStatus().indicated);

    // The reason text rounds to one decimal, so 6.3999999999999995 shows as 6.4. At 5.99 the
    // potassium reason is gone and only acidosis remains.
    hyperK.kNow = 6.8 - 0.4;  // 6.3999999999999995 after insulin
    EXPECT_EQ(hyperK.crrtStatus().reasons.front(), "高钾 6.4 mmol/L");
    hyperK.kNow = 5.99;
    EXPECT_EQ(hyperK.crrtStatus().reasons, (std::vector<std::string>{"酸中毒 pH 7.03"}));

    CaseRun overloaded = sceneRun("NSR", "icu", {"dialysis"});
    overloaded.fluidOverload = true;
    const CrrtStatus s = overloaded.crrtStatus();
    ASSERT_GE(s.reasons.size(), 2u);
    // Only the last two reasons are pinned: fluid overload, then dialysis dependence, in that
    // order.
    EXPECT_EQ(std::vector<std::string>(s.reasons.end() - 2, s.reasons.end()),
              (std::vector<std::string>{"容量过负荷", "透析依赖"}));

    const CrrtStatus none = sceneRun("NSR", "icu").crrtStatus();
    EXPECT_FALSE(none.indicated);
    EXPECT_TRUE(none.reasons.empty());
}

TEST(Crrt, AsksForTheSceneThenTheLineThenTheIndication) {
    // Refusals come in order: a scene other than ICU or ER is refused even with a line, then a
    // missing line, then a missing indication. Each refusal is a single warn toast.
    const struct {
        const char* rhythm;
        const char* scene;
        bool line;
        const char* refusal;
    } cases[] = {
        {"HyperK", "field", true, "需要 ICU/急诊的血滤设备"},
        {"NSR", "field", false, "需要 ICU/急诊的血滤设备"},
        {"HyperK", "cathlab", true, "需要 ICU/急诊的血滤设备"},
        {"HyperK", "icu", false, "需要血管通路"},
        {"NSR", "er", false, "需要血管通路"},
        {"NSR", "er", true, "当前没有 CRRT 指征"},
        {"HyperK", "er", true, nullptr},
    };
    for (const auto& c : cases) {
        CaseRun run = sceneRun(c.rhythm, c.scene);
        run.cvc = c.line;
        run.events.clear();
        run.startCrrt();
        EXPECT_EQ(run.crrtOn, c.refusal == nullptr) << c.rhythm << " " << c.scene;
        if (c.refusal) {
            EXPECT_TRUE(hasToast(run, c.refusal, "warn")) << c.refusal;
            EXPECT_EQ(run.events.size(), 1u);
        } else {
            EXPECT_TRUE(hasNote(run, "CRRT 启动：高钾 6.8 mmol/L、酸中毒 pH 7.03", "ok"));
        }
    }
}

TEST(Crrt, LowersPotassiumSteadilyDownToThreePointSix) {
    CaseRun run = sceneRun("HyperK", "icu");
    // io counts as vascular access here, as iv does below.
    run.io = true;
    run.startCrrt();
    advance(run, 30);
    // Potassium falls 0.02 per second (6.8 minus 30 x 0.02 = 6.2) and stops at 3.6 instead of
    // going lower.
    EXPECT_NEAR(run.kNow, 6.2, 1e-6);
    advance(run, 200);
    EXPECT_EQ(run.kNow, 3.6);
    run.stopCrrt();
    EXPECT_FALSE(run.crrtOn);
    EXPECT_TRUE(hasNote(run, "CRRT 停止", "info"));

    // The dialysis tag supplies the indication, so CRRT can start on a low potassium.
    CaseRun low = sceneRun("HypoK", "icu", {"dialysis"});
    low.iv = true;
    low.startCrrt();
    ASSERT_TRUE(low.crrtOn);
    advance(low, 5);
    EXPECT_EQ(low.kNow, 2.7) << "the filter never raises a low potassium";
}

TEST(Ecmo, WeighsCauseDownTimeAndAge) {
    // There are three independent reasons: a cause not yet handled, more than 180 s of game time
    // down (181 fails, 179 passes), and age above 75 (80 fails, 75 passes). ok holds only with no
    // reasons, and a refused start names the first reason.
    const struct {
        const char* name;
        double downSeconds;
        double age;
        std::optional<std::string> cause;
        std::vector<std::string> reasons;
    } cases[] = {
        {"181 s down", 181, 50, "tensionPneumo", {"骤停已超过 30 分钟（游戏 180 秒），神经预后极差"}},
        {"179 s down", 179, 50, "tensionPneumo", {}},
        {"old", 10, 80, std::nullopt, {"年龄 >75 岁，需个体化评估"}},
        {"75 years", 10, 75, std::nullopt, {}},
        {"everything",
         200,
         76,
         "tamponade",
         {"病因不可逆，ECMO 无法改善预后", "骤停已超过 30 分钟（游戏 180 秒），神经预后极差",
          "年龄 >75 岁，需个体化评估"}},
    };
    for (const auto& c : cases) {
        RunOptions o;
        o.age = c.age;
        o.cause = c.cause;
        CaseRun run = plainRun("VF", "demo", o);
        run.pneumoPunctured = true;  // handles tensionPneumo, not tamponade
        advance(run, c.downSeconds, 0.05);
        const EcmoAssessment a = run.ecmoAssess();
        EXPECT_EQ(a.reasons, c.reasons) << c.name;
        EXPECT_EQ(a.ok, c.reasons.empty()) << c.name;
        run.events.clear();
        run.startEcmo();
        EXPECT_EQ(run.ecmoOn, a.ok) << c.name;
        if (!a.ok) {
            EXPECT_TRUE(hasToast(run, "ECMO 条件不足：" + c.reasons.front(), "warn")) << c.name;
        }
    }
}

TEST(Ecmo, HoldsOxygenationAndPressureEveryTick) {
    CaseRun run = plainRun("VF", "demo");
    run.startEcmo();
    ASSERT_TRUE(run.ecmoOn);
    EXPECT_TRUE(hasNote(run, "VA-ECMO 上机：循环与氧合由膜肺支持", "ok"));
    // Each of 600 frames must keep SpO2 at or above 95 and systolic at or above 70.
    for (int i = 0; i < 600; ++i) {
        run.tick(kFrame);
        ASSERT_GE(run.spo2, 95) << "frame " << i;
        ASSERT_GE(run.sbp, 70) << "frame " << i;
    }
    EXPECT_FALSE(run.hasPulse()) << "the circuit perfuses; the heart is still in VF";
}

}  // namespace
}  // namespace orv
