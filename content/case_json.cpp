/*
 * Converts case records between CaseDef and JSON in both directions, and writes the patient
 * record. Writing is direct: caseToJson emits members in a fixed order and leaves out optional
 * members that are empty or false, and casesToJson applies it to each case of a span. Reading goes
 * through one Reader that every member helper and the vitals, meta and branch readers share, so
 * all problems land in one list under dotted and indexed paths. A member that fails a check is
 * reported and keeps its default while reading goes on, so one call yields a best-effort case and
 * every problem found.
 */
#include "content/case_json.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

namespace orv::content {

namespace {

// Reads members of one record, listing what is wrong under the member's path.
class Reader {
  public:
    // A null list is allowed: reports are then dropped, but each helper still returns false on
    // failure so callers can tell.
    explicit Reader(std::vector<CaseProblem>* problems) : problems_(problems) {}

    void report(const std::string& path, std::string what) {
        if (problems_) problems_->push_back({path, std::move(what)});
    }

    // The empty path stands for the record itself; a non-object is reported once and callers then
    // skip its contents.
    bool object(const Json& o, const std::string& path) {
        if (o.is_object()) return true;
        report(path, "应为对象");
        return false;
    }

    // Reports every member of `o` not named in `known`.
    void onlyKnown(const Json& o, std::initializer_list<std::string_view> known, const std::string& prefix) {
        // The prefix is joined verbatim, so nested callers pass "vitals." or "sop[2]." to get
        // paths such as "sop[2].foo".
        for (const auto& [key, value] : o.items()) {
            bool found = false;
            for (std::string_view k : known)
                found = found || k == key;
            if (!found) report(prefix + key, "未知字段");
        }
    }

    // The member, or null when it is missing (reported when required).
    const Json* member(const Json& o, const char* key, const std::string& path, bool required) {
        const auto it = o.find(key);
        if (it != o.end()) return &*it;
        if (required) report(path, "缺少该字段");
        return nullptr;
    }

    bool text(const Json& o, const char* key, const std::string& prefix, bool required, std::string& into) {
        const std::string path = prefix + key;
        const Json* v = member(o, key, path, required);
        if (!v) return false;
        // A member of the wrong type is reported and `into` is left untouched, so the CaseDef
        // default survives.
        if (!v->is_string()) return wrong(path, "应为文本");
        into = v->get<std::string>();
        return true;
    }

    // The optional is set only when a string was read, so a missing member stays none, and a
    // non-string one is reported and also stays none.
    bool text(const Json& o, const char* key, const std::string& prefix, std::optional<std::string>& into) {
        std::string value;
        if (!text(o, key, prefix, false, value)) return false;
        into = std::move(value);
        return true;
    }

    bool number(const Json& o, const char* key, const std::string& prefix, bool required, double& into) {
        const std::string path = prefix + key;
        const Json* v = member(o, key, path, required);
        if (!v) return false;
        // NaN and infinities are refused even when the JSON value holds them as a number.
        if (!v->is_number() || !std::isfinite(v->get<double>())) return wrong(path, "应为数字");
        into = v->get<double>();
        return true;
    }

    bool integer(const Json& o, const char* key, const std::string& prefix, bool required, int& into) {
        const std::string path = prefix + key;
        const Json* v = member(o, key, path, required);
        if (!v) return false;
        const double d = v->is_number() ? v->get<double>() : NAN;
        // Only whole finite values below 1e9 in magnitude pass, so the cast to int cannot
        // overflow: 3 and 3.0 give 3, while 2.5, "3" and 1e10 are all reported.
        if (!(std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e9)) return wrong(path, "应为整数");
        into = static_cast<int>(d);
        return true;
    }

    // Flags are never required; an absent flag leaves the default false.
    bool flag(const Json& o, const char* key, const std::string& prefix, bool& into) {
        const std::string path = prefix + key;
        const Json* v = member(o, key, path, false);
        if (!v) return false;
        if (!v->is_boolean()) return wrong(path, "应为 true 或 false");
        into = v->get<bool>();
        return true;
    }

    bool texts(const Json& o, const char* key, bool required, std::vector<std::string>& into) {
        // The key doubles as the path, so list problems are reported under the bare member name.
        const Json* v = member(o, key, key, required);
        if (!v) return false;
        if (!v->is_array()) return wrong(key, "应为文本列表");
        // Every entry is checked before any is appended, so a list with one non-string entry adds
        // nothing rather than a partial list.
        for (const Json& item : *v) {
            if (!item.is_string()) return wrong(key, "应为文本列表");
        }
        for (const Json& item : *v)
            into.push_back(item.get<std::string>());
        return true;
    }

    bool range(const Json& o, const char* key, CaseRange& into) {
        const Json* v = member(o, key, key, true);
        if (!v) return false;
        // Needs exactly two finite numbers, stored as min then max in array order.
        const bool pair = v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number() &&
                          std::isfinite((*v)[0].get<double>()) && std::isfinite((*v)[1].get<double>());
        if (!pair) return wrong(key, "应为 [最小, 最大] 两个数");
        into = {(*v)[0].get<double>(), (*v)[1].get<double>()};
        return true;
    }

    // A list whose entries are objects, each read by `read` under "key[i].".
    template <typename Item, typename ReadItem>
    void list(const Json& o, const char* key, const std::string& prefix, bool required,
              std::vector<Item>& into, ReadItem read) {
        const std::string path = prefix + key;
        const Json* v = member(o, key, path, required);
        if (!v) return;
        if (!v->is_array()) {
            wrong(path, "应为列表");
            return;
        }
        for (size_t i = 0; i < v->size(); ++i) {
            // Item paths count from 1, so the second entry of "sop" is "sop[2]" and its members
            // read as "sop[2].text".
            const std::string itemPath = path + "[" + std::to_string(i + 1) + "]";
            const Json& item = (*v)[i];
            // A non-object entry is reported and skipped, so later entries move up in `into` but
            // keep their JSON index in problem paths.
            if (object(item, itemPath)) into.push_back(read(item, itemPath + "."));
        }
    }

  private:
    // Reports and returns false, so a helper can report and fail in one return statement.
    bool wrong(const std::string& path, std::string what) {
        report(path, std::move(what));
        return false;
    }

    std::vector<CaseProblem>* problems_;
};

CaseVitals readVitals(Reader& r, const Json& v) {
    CaseVitals out;
    // Unknown vitals members are reported but don't stop the known ones from being read.
    r.onlyKnown(v, {"hr", "sbp", "dbp", "spo2", "rr", "et", "temp"}, "vitals.");
    auto read = [&](const char* key, std::optional<double>& into) {
        double value = 0;
        // Each vital is set only when present and numeric, so absent or bad ones stay none.
        if (r.number(v, key, "vitals.", false, value)) into = value;
    };
    read("hr", out.hr);
    read("sbp", out.sbp);
    read("dbp", out.dbp);
    read("spo2", out.spo2);
    read("rr", out.rr);
    read("et", out.et);
    read("temp", out.temp);
    return out;
}

CaseMeta readMeta(Reader& r, const Json& m) {
    CaseMeta out;
    r.onlyKnown(m, {"guideline", "reviewer", "version"}, "meta.");
    // All three provenance members are required; a missing one is reported and stays empty.
    r.text(m, "guideline", "meta.", true, out.guideline);
    r.text(m, "reviewer", "meta.", true, out.reviewer);
    r.text(m, "version", "meta.", true, out.version);
    return out;
}

BranchDef readBranch(Reader& r, const Json& b) {
    BranchDef out;
    r.onlyKnown(b, {"at", "prompt", "options"}, "branch.");
    r.number(b, "at", "branch.", true, out.at);
    r.text(b, "prompt", "branch.", true, out.prompt);
    // Options are read under paths like "branch.options[1].label"; note may be left out and then
    // stays empty.
    r.list(b, "options", "branch.", true, out.options, [&r](const Json& o, const std::string& prefix) {
        r.onlyKnown(o, {"label", "effect", "note"}, prefix);
        BranchOption option;
        r.text(o, "label", prefix, true, option.label);
        r.text(o, "effect", prefix, true, option.effect);
        r.text(o, "note", prefix, false, option.note);
        return option;
    });
    return out;
}

Json vitalsToJson(const CaseVitals& v) {
    Json out = Json::object();
    auto put = [&](const char* key, const std::optional<double>& value) {
        // Only the vitals that are set are written, matching how readVitals leaves absent ones
        // none.
        if (value) out[key] = *value;
    };
    put("hr", v.hr);
    put("sbp", v.sbp);
    put("dbp", v.dbp);
    put("spo2", v.spo2);
    put("rr", v.rr);
    put("et", v.et);
    put("temp", v.temp);
    return out;
}

Json rangeToJson(const CaseRange& range) {
    // Written as [min, max], the two-number form that range() reads back.
    return Json::array({range.min, range.max});
}

}  // namespace

Json caseToJson(const CaseDef& c) {
    Json out = Json::object();
    out["id"] = c.id;
    out["no"] = c.no;
    out["name"] = c.name;
    out["module"] = c.module;
    out["rhythm"] = c.rhythm;
    out["age"] = rangeToJson(c.age);
    out["weight"] = rangeToJson(c.weight);
    // pediatric and custom are written only when true; an absent flag reads back as false, so the
    // round trip keeps both.
    if (c.pediatric) out["pediatric"] = true;
    out["chief"] = c.chief;
    out["exam"] = c.exam;
    out["goal"] = c.goal;
    // pearls is written even when empty because the reader requires it, while tags, which is
    // optional, is dropped when empty.
    out["pearls"] = c.pearls;
    if (!c.tags.empty()) out["tags"] = c.tags;
    if (c.scene) out["scene"] = *c.scene;
    if (c.cause) out["cause"] = *c.cause;
    if (c.toxin) out["toxin"] = *c.toxin;
    if (c.stars) out["stars"] = *c.stars;
    if (c.vitals) out["vitals"] = vitalsToJson(*c.vitals);
    if (!c.sop.empty()) {
        // The new array is bound by reference so steps are appended in place inside `out`.
        Json& sop = out["sop"] = Json::array();
        for (const SopStep& step : c.sop)
            sop.push_back({{"id", step.id}, {"text", step.text}});
    }
    if (c.meta) {
        out["meta"] = {
            {"guideline", c.meta->guideline}, {"reviewer", c.meta->reviewer}, {"version", c.meta->version}};
    }
    if (c.branch) {
        Json options = Json::array();
        for (const BranchOption& o : c.branch->options)
            options.push_back({{"label", o.label}, {"effect", o.effect}, {"note", o.note}});
        out["branch"] = {{"at", c.branch->at}, {"prompt", c.branch->prompt}, {"options", std::move(options)}};
    }
    if (!c.events.empty()) {
        Json& events = out["events"] = Json::array();
        // kind is always written, so each note keeps its kind, "info" included, when read back.
        for (const TimedNote& e : c.events)
            events.push_back({{"at", e.at}, {"msg", e.msg}, {"kind", e.kind}});
    }
    if (c.custom) out["custom"] = true;
    return out;
}

Json casesToJson(std::span<const CaseDef> cases) {
    Json out = Json::array();
    for (const CaseDef& c : cases)
        out.push_back(caseToJson(c));
    return out;
}

CaseDef caseFromJson(const Json& j, std::vector<CaseProblem>* problems) {
    CaseDef c;
    Reader r(problems);
    // A non-object input yields a default CaseDef with one problem at the empty path.
    if (!r.object(j, "")) return c;
    // Problems appear in the order members are read below, after any unknown-member reports.
    r.onlyKnown(j, {"id",    "no",     "name", "module", "rhythm", "age",    "weight", "pediatric",
                    "chief", "exam",   "goal", "pearls", "tags",   "scene",  "cause",  "toxin",
                    "stars", "vitals", "sop",  "meta",   "branch", "events", "custom"},
                "");
    r.text(j, "id", "", true, c.id);
    r.integer(j, "no", "", true, c.no);
    r.text(j, "name", "", true, c.name);
    r.text(j, "module", "", true, c.module);
    r.text(j, "rhythm", "", true, c.rhythm);
    r.range(j, "age", c.age);
    r.range(j, "weight", c.weight);
    r.flag(j, "pediatric", "", c.pediatric);
    r.text(j, "chief", "", true, c.chief);
    r.text(j, "exam", "", true, c.exam);
    r.text(j, "goal", "", true, c.goal);
    r.texts(j, "pearls", true, c.pearls);
    r.texts(j, "tags", false, c.tags);
    r.text(j, "scene", "", c.scene);
    r.text(j, "cause", "", c.cause);
    r.text(j, "toxin", "", c.toxin);
    int stars = 0;
    // stars is set only when it reads as an integer, so a bad value leaves it none.
    if (r.integer(j, "stars", "", false, stars)) c.stars = stars;
    // The object check reports under the bare name "vitals", while readVitals reports inner
    // members under "vitals.".
    if (const Json* v = r.member(j, "vitals", "vitals", false); v && r.object(*v, "vitals")) {
        c.vitals = readVitals(r, *v);
    }
    r.list(j, "sop", "", false, c.sop, [&r](const Json& s, const std::string& prefix) {
        r.onlyKnown(s, {"id", "text"}, prefix);
        SopStep step;
        r.text(s, "id", prefix, true, step.id);
        r.text(s, "text", prefix, true, step.text);
        return step;
    });
    if (const Json* m = r.member(j, "meta", "meta", false); m && r.object(*m, "meta"))
        c.meta = readMeta(r, *m);
    if (const Json* b = r.member(j, "branch", "branch", false); b && r.object(*b, "branch")) {
        c.branch = readBranch(r, *b);
    }
    r.list(j, "events", "", false, c.events, [&r](const Json& e, const std::string& prefix) {
        r.onlyKnown(e, {"at", "msg", "kind"}, prefix);
        TimedNote note;
        r.number(e, "at", prefix, true, note.at);
        r.text(e, "msg", prefix, true, note.msg);
        r.text(e, "kind", prefix, false, note.kind);
        return note;
    });
    r.flag(j, "custom", "", c.custom);
    return c;
}

// All four patient members are written unconditionally.
Json patientToJson(const PatientInfo& patient) {
    Json out = Json::object();
    out["name"] = patient.name;
    out["age"] = patient.age;
    out["weight"] = patient.weight;
    out["sex"] = patient.sex;
    return out;
}

}  // namespace orv::content
