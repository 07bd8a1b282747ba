/*
 * Reads the built-in case list from packed JSON text once, keeping only records with no problems,
 * and joins it with user cases for listing. parseCatalogue first reads each record with
 * caseFromJson and checks keys only when the read was clean. It then checks each record's number
 * against its position and looks for duplicate ids, turning every problem into one line prefixed
 * with the record's position and id. builtinCatalogue caches the result in a function-local
 * static, so builtinCases and findCase point into that one vector for the program's lifetime.
 */
#include "content/case_catalogue.h"

#include "content/case_vocab.h"
#include "content/rhythms.h"
#include "content/scenes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace orv::content {

namespace {

constexpr int kFirstUserCaseNo = 77;

void checkRange(const CaseRange& range, const char* member, std::vector<CaseProblem>& problems) {
    // A reversed range such as [70, 40] or any negative minimum adds one problem for that member.
    if (range.min < 0 || range.min > range.max) {
        problems.push_back({member, "应为 [最小, 最大]，且 0 ≤ 最小 ≤ 最大"});
    }
}

std::string inQuotes(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

std::string recordName(size_t position, const std::string& id) {
    return "内置病例第 " + std::to_string(position) + " 条（" + (id.empty() ? std::string("无 id") : id) +
           "）";
}

}  // namespace

// Checks do not stop at the first problem, so one record can report several unknown keys.
void checkCaseKeys(const CaseDef& c, std::vector<CaseProblem>& problems) {
    if (!findModule(c.module)) problems.push_back({"module", "未知模块 " + inQuotes(c.module)});
    if (!findRhythm(c.rhythm)) problems.push_back({"rhythm", "未知心律 " + inQuotes(c.rhythm)});
    if (c.scene && !findScene(*c.scene)) problems.push_back({"scene", "未知场景 " + inQuotes(*c.scene)});
    if (c.cause && !findCause(*c.cause)) problems.push_back({"cause", "未知病因 " + inQuotes(*c.cause)});
    for (const std::string& tag : c.tags) {
        if (!findTag(tag)) problems.push_back({"tags", "未知标签 " + inQuotes(tag)});
    }
    if (c.toxin) {
        const auto toxins = toxinKeys();
        if (std::find(toxins.begin(), toxins.end(), *c.toxin) == toxins.end()) {
            problems.push_back({"toxin", "未知毒物 " + inQuotes(*c.toxin)});
        }
    }
    checkRange(c.age, "age", problems);
    checkRange(c.weight, "weight", problems);
    if (c.stars && (*c.stars < 1 || *c.stars > 3)) problems.push_back({"stars", "应为 1–3"});
    for (size_t i = 0; i < c.events.size(); ++i) {
        const std::string& kind = c.events[i].kind;
        if (kind != "info" && kind != "ok" && kind != "warn" && kind != "danger") {
            // Events are named from 1, so a bad third event is reported as events[3].kind.
            problems.push_back({"events[" + std::to_string(i + 1) + "].kind", "未知级别 " + inQuotes(kind)});
        }
    }
}

CaseCatalogue parseCatalogue(std::string_view text) {
    CaseCatalogue out;
    std::string parseError;
    const auto json = parseJson(text, &parseError);
    // Text that parses but is not a list gives a single problem and no cases.
    if (!json || !json->is_array()) {
        out.problems.push_back("内置病例目录无法读取：" + (json ? std::string("应为病例列表") : parseError));
        return out;
    }
    std::map<std::string, size_t> seen;  // id → position
    for (size_t i = 0; i < json->size(); ++i) {
        const size_t position = i + 1;
        std::vector<CaseProblem> problems;
        CaseDef c = caseFromJson((*json)[i], &problems);
        // Key checks run only after a clean read, so a record with a bad member reports only its
        // read problems.
        if (problems.empty()) checkCaseKeys(c, problems);
        const bool noRead = std::none_of(problems.begin(), problems.end(),
                                         [](const CaseProblem& p) { return p.member == "no"; });
        // The position check is skipped when reading already flagged `no`, so one bad number never
        // gives two lines.
        if ((*json)[i].is_object() && noRead && c.no != static_cast<int>(position)) {
            problems.push_back({"no", "应为 " + std::to_string(position) + "（与位置一致）"});
        }
        // Records left out for other problems still claim their id; if records 3 and 7 share an
        // id, record 7 is reported as a duplicate of 3 whether or not 3 is kept. Empty ids are
        // never compared.
        if (!c.id.empty()) {
            const auto [it, fresh] = seen.emplace(c.id, position);
            if (!fresh) problems.push_back({"id", "与第 " + std::to_string(it->second) + " 条重复"});
        }
        // A problem with an empty member name gets no space before the colon.
        for (const CaseProblem& p : problems)
            out.problems.push_back(recordName(position, c.id) + (p.member.empty() ? "" : " " + p.member) +
                                   "：" + p.what);
        if (problems.empty()) out.cases.push_back(std::move(c));
    }
    return out;
}

const CaseCatalogue& builtinCatalogue() {
    // A function-local static is initialised once, on first call, even with several threads, so
    // the text is parsed only once.
    static const CaseCatalogue catalogue = parseCatalogue(builtinCaseText());
    return catalogue;
}

std::span<const CaseDef> builtinCases() {
    return builtinCatalogue().cases;
}

const CaseDef* findCase(std::string_view id) {
    for (const CaseDef& c : builtinCases()) {
        // A linear scan over built-in cases only, giving a pointer into the cached catalogue.
        if (c.id == id) return &c;
    }
    return nullptr;
}

std::vector<CaseDef> allCases(std::span<const CaseDef> userCases) {
    const auto builtins = builtinCases();
    std::vector<CaseDef> out(builtins.begin(), builtins.end());
    int no = kFirstUserCaseNo;
    for (const CaseDef& c : userCases) {
        out.push_back(c);
        // Stored numbers are overwritten: three user cases become 77, 78 and 79 in stored order.
        out.back().no = no++;
    }
    return out;
}

CaseDef freeRhythmCase(std::string_view rhythmKey) {
    const RhythmInfo* info = findRhythm(rhythmKey);
    // An unknown rhythm key becomes the case name as it stands and leaves the hint empty; no
    // problem is reported.
    const std::string name = info ? std::string(info->name) : std::string(rhythmKey);
    CaseDef c;
    // The id is built from the key, for example custom-VF, and number 0 matches no catalogue
    // position.
    c.id = "custom-" + std::string(rhythmKey);
    c.no = 0;
    c.name = name;
    c.module = "special";
    c.rhythm = std::string(rhythmKey);
    c.chief = "自定义推演：" + name + "。" + (info ? std::string(info->hint) : std::string());
    c.exam = "查体信息由当前心律与生命体征实时决定。";
    c.goal = "按标准流程完成一次抢救，并给出转归判断。";
    c.pearls = {"自定义推演不计入病例熟练度"};
    c.age = {40, 70};
    c.weight = {60, 85};
    return c;
}

}  // namespace orv::content
