// The packed built-in catalogue: what it holds, that it writes back to the
// same JSON, and how the strict reader treats damaged records.
#include "content/case_catalogue.h"

#include "content/case_vocab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace orv::content {
namespace {

// Maps a 1-based case number to its index in the built-in list, so `no` must lie in 1..76.
const CaseDef& builtin(int no) {
    return builtinCases()[static_cast<size_t>(no - 1)];
}

TEST(BuiltinCatalogue, HoldsSeventySixCleanCasesInCatalogueOrder) {
    const CaseCatalogue& catalogue = builtinCatalogue();
    EXPECT_TRUE(catalogue.problems.empty()) << catalogue.problems.front();
    ASSERT_EQ(catalogue.cases.size(), 76u);

    std::set<std::string> ids;
    std::map<std::string, int> byModule;
    int pediatric = 0;
    for (size_t i = 0; i < catalogue.cases.size(); ++i) {
        const CaseDef& c = catalogue.cases[i];
        EXPECT_EQ(c.no, static_cast<int>(i + 1));
        EXPECT_TRUE(ids.insert(c.id).second) << c.id;
        ++byModule[c.module];
        pediatric += c.pediatric ? 1 : 0;
        // The paediatric flag and the paediatric tag go together.
        EXPECT_EQ(c.pediatric, std::count(c.tags.begin(), c.tags.end(), "pediatric") == 1) << c.id;
        // Case 38 carries three pearls and every other case carries two.
        EXPECT_EQ(c.pearls.size(), c.no == 38 ? 3u : 2u) << c.id;
        EXPECT_FALSE(c.custom);
        EXPECT_FALSE(c.branch || !c.events.empty()) << "built-in cases rely on the default branch and notes";
        // Cases from 37 on have the long record: forced vitals, five SOP steps and meta. The
        // earlier cases have none of these.
        if (c.no >= 37) {
            EXPECT_TRUE(c.vitals.has_value()) << c.id;
            EXPECT_EQ(c.sop.size(), 5u) << c.id;
            ASSERT_TRUE(c.meta.has_value()) << c.id;
            EXPECT_EQ(c.meta->reviewer, "内容组自审");
            EXPECT_EQ(c.meta->version, "1.0.0");
            EXPECT_FALSE(c.meta->guideline.empty());
        } else {
            EXPECT_FALSE(c.vitals || c.meta || !c.sop.empty()) << c.id << " has a short record";
        }
    }
    // The module counts add up to the full catalogue: 9 + 19 + 8 + 10 + 30 = 76.
    EXPECT_EQ(byModule,
              (std::map<std::string, int>{
                  {"shockable", 9}, {"nonshockable", 19}, {"brady", 8}, {"tachy", 10}, {"special", 30}}));
    EXPECT_EQ(pediatric, 12);
}

TEST(BuiltinCatalogue, WritesBackToTheSameJson) {
    const auto packed = parseJson(builtinCaseText());
    ASSERT_TRUE(packed.has_value());
    // Ordered comparison: members must also come back in the same order.
    EXPECT_EQ(casesToJson(builtinCases()), *packed);
    // Comparing the written text as well catches differences that Json equality might not show,
    // such as number formatting.
    EXPECT_EQ(toJsonText(casesToJson(builtinCases())), toJsonText(*packed));
}

TEST(BuiltinCatalogue, KeepsTheGivenFieldsOfTelltaleCases) {
    const CaseDef& first = builtin(1);
    EXPECT_EQ(first.id, "vf-witnessed");
    EXPECT_EQ(first.exam, "意识丧失，无呼吸，大动脉搏动未触及，瞳孔 4 mm。");
    // The first case leaves every optional member out, so a reader must not invent defaults for
    // them.
    EXPECT_FALSE(first.scene || first.cause || first.stars || first.toxin);

    const CaseDef& stemi = builtin(22);
    EXPECT_EQ(stemi.scene, "cathlab");
    EXPECT_EQ(stemi.cause, "thrombosisCoronary");
    EXPECT_EQ(builtin(35).toxin, "carbonMonoxide");
    EXPECT_EQ(builtin(36).toxin, "organophosphate");
    // Only cases 35 and 36 name a toxin.
    for (const CaseDef& c : builtinCases()) {
        if (c.no != 35 && c.no != 36) {
            EXPECT_FALSE(c.toxin) << c.id;
        }
    }

    const CaseDef& cold = builtin(37);
    ASSERT_TRUE(cold.vitals && cold.vitals->temp);
    // Case 37 forces only the temperature, 28, and leaves heart rate and systolic pressure
    // unforced.
    EXPECT_EQ(*cold.vitals->temp, 28);
    EXPECT_FALSE(cold.vitals->hr || cold.vitals->sbp);
    EXPECT_EQ(cold.sop[1].id, "warm");
    EXPECT_EQ(cold.sop[1].text, "去除湿冷衣物、被动保温 + 温热输液复温");

    const CaseDef& newborn = builtin(38);
    EXPECT_EQ(newborn.weight.min, 2.5);
    EXPECT_EQ(newborn.weight.max, 4.2);
    // An age maximum of 0 marks the newborn case.
    EXPECT_EQ(newborn.age.max, 0);
    EXPECT_EQ(newborn.meta->guideline, "NRP 第八版（2021）");
    EXPECT_EQ(builtin(76).meta->guideline, "ILAE 癫痫持续状态治疗指南 2020");
}

TEST(BuiltinCatalogue, FindsBuiltinCasesOnlyAndNumbersUserCasesAfterThem) {
    ASSERT_NE(findCase("stemi"), nullptr);
    EXPECT_EQ(findCase("stemi")->no, 22);
    // `findCase` searches only the built-in list, so a user case id is not found there.
    EXPECT_EQ(findCase("custom-lq2x9a"), nullptr);

    CaseDef mine = freeRhythmCase("SVT");
    mine.id = "custom-lq2x9a";
    mine.no = 999;
    // `allCases` appends user cases after the 76 built-ins and renumbers them 77 and 78 whatever
    // their own `no`, here 999. A duplicate id is kept rather than dropped.
    const std::vector<CaseDef> all = allCases(std::vector<CaseDef>{mine, mine});
    ASSERT_EQ(all.size(), 78u);
    EXPECT_EQ(all[75].no, 76);
    EXPECT_EQ(all[76].no, 77);
    EXPECT_EQ(all[77].no, 78);
    EXPECT_EQ(all[76].id, "custom-lq2x9a");
}

TEST(FreeRhythmCase, StandsInForARunFromABareRhythm) {
    // The free case takes its id from "custom-" plus the rhythm key, gets number 0 and the module
    // "special", and fills its texts from the rhythm's name.
    const CaseDef vf = freeRhythmCase("VF");
    EXPECT_EQ(vf.id, "custom-VF");
    EXPECT_EQ(vf.no, 0);
    EXPECT_EQ(vf.name, "心室颤动");
    EXPECT_EQ(vf.module, "special");
    EXPECT_EQ(vf.rhythm, "VF");
    EXPECT_EQ(vf.chief, "自定义推演：心室颤动。立即高质量按压 + 尽快除颤");
    EXPECT_EQ(vf.exam, "查体信息由当前心律与生命体征实时决定。");
    EXPECT_EQ(vf.goal, "按标准流程完成一次抢救，并给出转归判断。");
    EXPECT_EQ(vf.pearls, std::vector<std::string>{"自定义推演不计入病例熟练度"});
    EXPECT_EQ(vf.age.min, 40);
    EXPECT_EQ(vf.age.max, 70);
    EXPECT_EQ(vf.weight.min, 60);
    EXPECT_EQ(vf.weight.max, 85);
}

TEST(CaseJson, ReadsBackEveryOptionalMemberItWrites) {
    CaseDef c = freeRhythmCase("MI");
    c.id = "custom-x";
    c.no = 77;
    c.pediatric = true;
    c.tags = {"pediatric", "cardiac"};
    c.scene = "icu";
    c.cause = "thrombosisCoronary";
    c.toxin = "carbonMonoxide";
    c.stars = 2;
    c.vitals = CaseVitals{};
    c.vitals->hr = 110;
    c.vitals->sbp = 90.5;
    c.vitals->temp = 38;
    c.sop = {{"s1", "贴片"}, {"s2", "判读"}};
    c.meta = CaseMeta{"自编", "我", "0.1"};
    c.branch = BranchDef{40, "转运？", {{"转", "transfer", "途中风险"}, {"留", "conservative", ""}}};
    c.events = {{12.5, "家属到场", "warn"}};
    c.custom = true;
    std::vector<CaseProblem> problems;
    // Writing a fully populated case and reading it back must give no problems and the same JSON.
    // The spot checks confirm that an unset dbp stays unset and that fractional numbers survive.
    const CaseDef back = caseFromJson(caseToJson(c), &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(caseToJson(back), caseToJson(c));
    EXPECT_EQ(back.vitals->sbp, 90.5);
    EXPECT_FALSE(back.vitals->dbp);
    EXPECT_EQ(back.branch->options[1].effect, "conservative");
    EXPECT_EQ(back.events[0].at, 12.5);
}

// A catalogue of three records of which the middle one is given as `bad`
// (spliced into the text as written); position 2, id "bad-one".
CaseCatalogue withMiddle(const std::string& bad) {
    // The outer records are built-in cases 1 and 3, which is why the survivors checked below are
    // vf-witnessed and vf-drowning.
    const std::string good1 = toJsonText(caseToJson(builtin(1)));
    const std::string good3 = toJsonText(caseToJson(builtin(3)));
    return parseCatalogue("[" + good1 + "," + bad + "," + good3 + "]");
}

// Starts from case 22, which has a scene and a cause. The id and number are set so the record fits
// position 2, and only then is the one fault applied.
std::string record(const std::function<void(Json&)>& change) {
    Json j = caseToJson(builtin(22));
    j["id"] = "bad-one";
    j["no"] = 2;
    change(j);
    return toJsonText(j);
}

// Each row damages a single field. The reader must report one line naming position, id and field,
// drop that record, and keep its two neighbours. A duplicate id names the earlier position, and a
// non-object record has no id to show.
TEST(ParseCatalogue, LeavesOutADamagedRecordAndSaysWhere) {
    const struct {
        std::string bad;
        std::vector<std::string> problems;
    } rows[] = {
        {record([](Json& j) { j["module"] = "cardiology"; }),
         {"内置病例第 2 条（bad-one） module：未知模块 \"cardiology\""}},
        {record([](Json& j) { j["rhythm"] = "Wobble"; }),
         {"内置病例第 2 条（bad-one） rhythm：未知心律 \"Wobble\""}},
        {record([](Json& j) { j["scene"] = "moon"; }),
         {"内置病例第 2 条（bad-one） scene：未知场景 \"moon\""}},
        {record([](Json& j) { j["cause"] = "gravity"; }),
         {"内置病例第 2 条（bad-one） cause：未知病因 \"gravity\""}},
        {record([](Json& j) {
             j["tags"] = Json::array({"cardiac", "tall"});
         }),
         {"内置病例第 2 条（bad-one） tags：未知标签 \"tall\""}},
        {record([](Json& j) { j["toxin"] = "arsenic"; }),
         {"内置病例第 2 条（bad-one） toxin：未知毒物 \"arsenic\""}},
        {record([](Json& j) { j.erase("chief"); }), {"内置病例第 2 条（bad-one） chief：缺少该字段"}},
        {record([](Json& j) { j["age"] = Json::array({45}); }),
         {"内置病例第 2 条（bad-one） age：应为 [最小, 最大] 两个数"}},
        {record([](Json& j) {
             j["weight"] = Json::array({90, 55});
         }),
         {"内置病例第 2 条（bad-one） weight：应为 [最小, 最大]，且 0 ≤ 最小 ≤ 最大"}},
        {record([](Json& j) { j["stars"] = 4; }), {"内置病例第 2 条（bad-one） stars：应为 1–3"}},
        {record([](Json& j) { j["stars"] = "★★"; }), {"内置病例第 2 条（bad-one） stars：应为整数"}},
        {record([](Json& j) { j["id"] = "vf-witnessed"; }),
         {"内置病例第 2 条（vf-witnessed） id：与第 1 条重复"}},
        {record([](Json& j) { j["no"] = 5; }), {"内置病例第 2 条（bad-one） no：应为 2（与位置一致）"}},
        {record([](Json& j) { j["sceen"] = "er"; }), {"内置病例第 2 条（bad-one） sceen：未知字段"}},
        {record([](Json& j) {
             j["vitals"] = {{"hr", "fast"}};
         }),
         {"内置病例第 2 条（bad-one） vitals.hr：应为数字"}},
        {record([](Json& j) {
             j["pearls"] = Json::array({"ok", 3});
         }),
         {"内置病例第 2 条（bad-one） pearls：应为文本列表"}},
        {"17", {"内置病例第 2 条（无 id）：应为对象"}},
    };
    for (const auto& row : rows) {
        const CaseCatalogue catalogue = withMiddle(row.bad);
        EXPECT_EQ(catalogue.problems, row.problems) << row.bad;
        ASSERT_EQ(catalogue.cases.size(), 2u) << row.bad;
        EXPECT_EQ(catalogue.cases[0].id, "vf-witnessed");
        EXPECT_EQ(catalogue.cases[1].id, "vf-drowning");
    }
}

// Malformed JSON, an object instead of a list, and empty text each give no cases and one problem.
// `rfind(prefix, 0) == 0` checks that the line starts with the fixed prefix.
TEST(ParseCatalogue, AFileThatIsNotAListOfCasesGivesNoCasesAndOneLine) {
    for (const char* text : {"{not json", "{\"cases\": []}", ""}) {
        const CaseCatalogue catalogue = parseCatalogue(text);
        EXPECT_TRUE(catalogue.cases.empty()) << text;
        ASSERT_EQ(catalogue.problems.size(), 1u) << text;
        EXPECT_EQ(catalogue.problems[0].rfind("内置病例目录无法读取：", 0), 0u) << catalogue.problems[0];
    }
}

}  // namespace
}  // namespace orv::content
