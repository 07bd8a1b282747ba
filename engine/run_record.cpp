/*
 * Saves a CaseRun as a flat JSON object and rebuilds one from it. toJSON writes every field under
 * its own key with "v": 1, keeping only the last 200 timeline frames and the last 80 log lines.
 * fromJSON reads through RecordReader. Its one-argument getters note the first missing or mistyped
 * key, and its fallback getters never fail. The reader's error is checked after the constructor
 * inputs and again after all fields. The run is built from the saved rhythm, difficulty, weight,
 * age group and options, then overwritten field by field. Draw and busy state are cleared.
 */
#include "engine/case_run.h"

#include "common/number_text.h"
#include "content/difficulties.h"
#include "content/haemorrhage.h"
#include "content/rhythms.h"

#include <cmath>

namespace orv {

namespace {

// An empty optional is written as JSON null, which RecordReader::optionalNumber reads back as
// none.
Json nullable(const std::optional<double>& v) {
    return v ? Json(*v) : Json(nullptr);
}

// Works for sets and vectors alike; a std::set comes out in sorted order.
template <typename Set>
Json list(const Set& items) {
    Json out = Json::array();
    for (const auto& s : items)
        out.push_back(s);
    return out;
}

Json numberMap(const std::map<std::string, double>& m) {
    Json out = Json::object();
    for (const auto& [key, value] : m)
        out[key] = value;
    return out;
}

// Doses become an object of arrays of {at, amount} per key; readPk reads the same shape back.
Json pkToJson(const PkState& pk) {
    Json doses = Json::object();
    for (const auto& [key, list] : pk.doses) {
        Json arr = Json::array();
        for (const PkDose& d : list)
            arr.push_back({{"at", d.at}, {"amount", d.amount}});
        doses[key] = arr;
    }
    return {{"now", pk.now},
            {"doses", doses},
            {"conc", numberMap(pk.conc)},
            {"last", numberMap(pk.last)},
            {"total", numberMap(pk.total)}};
}

Json labRowToJson(const LabRow& r) {
    Json j{{"key", r.key}, {"name", r.name}, {"value", r.value}, {"unit", r.unit}, {"ref", r.ref}};
    // bad is omitted when unset, so on restore the row's flag stays nullopt.
    if (r.bad) j["bad"] = *r.bad;
    return j;
}

// Reads a saved record member by member; the first member that is missing
// or of the wrong kind is remembered as the reason the record was refused.
class RecordReader {
  public:
    // Keeps a reference, so the record must outlive the reader and any pointer from object or
    // array.
    explicit RecordReader(const Json& record) : r_(record) {}

    const std::string& error() const { return error_; }
    // A null member counts as absent, so the optional getters treat null and missing alike.
    bool has(const char* key) const { return r_.contains(key) && !r_.at(key).is_null(); }

    // A missing or non-number member records a failure and yields 0 so reading can go on; the
    // caller must check error().
    double number(const char* key) {
        if (r_.contains(key) && r_.at(key).is_number()) return r_.at(key).get<double>();
        fail(key);
        return 0;
    }
    // The fallback forms are const and never record a failure: a wrongly typed member silently
    // gives the fallback.
    double number(const char* key, double fallback) const {
        return r_.contains(key) && r_.at(key).is_number() ? r_.at(key).get<double>() : fallback;
    }
    bool boolean(const char* key) {
        if (r_.contains(key) && r_.at(key).is_boolean()) return r_.at(key).get<bool>();
        fail(key);
        return false;
    }
    bool boolean(const char* key, bool fallback) const {
        return r_.contains(key) && r_.at(key).is_boolean() ? r_.at(key).get<bool>() : fallback;
    }
    std::string text(const char* key) {
        if (r_.contains(key) && r_.at(key).is_string()) return r_.at(key).get<std::string>();
        fail(key);
        return {};
    }
    std::string text(const char* key, const std::string& fallback) const {
        return r_.contains(key) && r_.at(key).is_string() ? r_.at(key).get<std::string>() : fallback;
    }
    // Absent or null is "none"; anything else must be a number.
    std::optional<double> optionalNumber(const char* key) {
        if (!has(key)) return std::nullopt;
        if (r_.at(key).is_number()) return r_.at(key).get<double>();
        fail(key);
        return std::nullopt;
    }
    std::optional<std::string> optionalText(const char* key) {
        if (!has(key)) return std::nullopt;
        if (r_.at(key).is_string()) return r_.at(key).get<std::string>();
        fail(key);
        return std::nullopt;
    }
    // Absent gives an empty list and a non-array fails, while non-string items are skipped: ["a",
    // 3, "b"] gives {"a", "b"}.
    std::vector<std::string> texts(const char* key) {
        std::vector<std::string> out;
        if (!has(key)) return out;
        if (!r_.at(key).is_array()) {
            fail(key);
            return out;
        }
        for (const Json& item : r_.at(key)) {
            if (item.is_string()) out.push_back(item.get<std::string>());
        }
        return out;
    }
    const Json* object(const char* key) {
        if (!has(key)) return nullptr;
        if (r_.at(key).is_object()) return &r_.at(key);
        fail(key);
        return nullptr;
    }
    const Json* array(const char* key) {
        if (!has(key)) return nullptr;
        if (r_.at(key).is_array()) return &r_.at(key);
        fail(key);
        return nullptr;
    }
    // Only the first failing key is kept, so the refusal names the earliest bad field in read
    // order.
    void fail(const char* key) {
        if (error_.empty()) error_ = std::string("存档记录字段缺失或类型错误：") + key;
    }

  private:
    const Json& r_;
    std::string error_;
};

// Null pointer, non-object and non-number values all give entries left out, not a failure.
std::map<std::string, double> readNumberMap(const Json* j) {
    std::map<std::string, double> out;
    if (!j || !j->is_object()) return out;
    for (const auto& [key, value] : j->items()) {
        if (value.is_number()) out[key] = value.get<double>();
    }
    return out;
}

// A missing pk gives a default PkState; dose lists that are not arrays are skipped and dose
// members default to 0.
PkState readPk(const Json* j) {
    PkState pk;
    if (!j) return pk;
    pk.now = jsonNumber(*j, "now", 0);
    if (j->contains("doses") && j->at("doses").is_object()) {
        for (const auto& [key, list] : j->at("doses").items()) {
            if (!list.is_array()) continue;
            auto& doses = pk.doses[key];
            for (const Json& d : list)
                doses.push_back({jsonNumber(d, "at", 0), jsonNumber(d, "amount", 0)});
        }
    }
    auto member = [&](const char* key) { return j->contains(key) ? &j->at(key) : nullptr; };
    pk.conc = readNumberMap(member("conc"));
    pk.last = readNumberMap(member("last"));
    pk.total = readNumberMap(member("total"));
    return pk;
}

}  // namespace

Json CaseRun::toJSON() const {
    Json j;
    j["v"] = 1;
    j["caseId"] = caseId;
    j["difficulty"] = difficulty;
    j["weightKg"] = weightKg;
    j["pediatric"] = pediatric;
    j["rng"] = rng.getState();
    j["rhythm"] = rhythm;
    j["baseRhythm"] = baseRhythm;
    j["t"] = t;
    j["hr"] = hr;
    j["sbp"] = sbp;
    j["dbp"] = dbp;
    j["spo2"] = spo2;
    j["etco2"] = etco2;
    j["rr"] = rr;
    j["temp"] = temp;
    j["brain"] = brain;
    j["brainPaused"] = brainPaused;
    j["detTimer"] = detTimer;
    j["pauseTimer"] = pauseTimer;
    j["pads"] = pads;
    j["energy"] = energy;
    j["chargeProgress"] = chargeProgress;
    j["chargeReady"] = chargeReady;
    j["iv"] = iv;
    j["io"] = io;
    j["cvc"] = cvc;
    j["intubated"] = intubated;
    j["ventOn"] = ventOn;
    j["ventRate"] = ventRate;
    j["cricDone"] = cricDone;
    j["airwayOpen"] = airwayOpen;
    j["laryngealEdema"] = laryngealEdema;
    j["anaphylaxisTreated"] = anaphylaxisTreated;
    j["pneumoPunctured"] = pneumoPunctured;
    j["cvcPneumo"] = cvcPneumo;
    j["tamponadePunctured"] = tamponadePunctured;
    j["hfTreated"] = hfTreated;
    // Written from acidotic() and read back into the acidosis field.
    j["acidosis"] = acidotic();
    j["bicarbGiven"] = bicarbGiven;
    j["amiodaroneGiven"] = amiodaroneGiven;
    j["lidocaineGiven"] = lidocaineGiven;
    j["epiGiven"] = epiGiven;
    j["bvmCount"] = bvmCount;
    j["defibAttempts"] = defibAttempts;
    j["pumpOn"] = pumpOn;
    j["bleed"] = {{"active", bleed.active},
                  {"site", bleed.site},
                  {"amount", bleed.amount},
                  {"tourniquet", bleed.tourniquet}};
    j["labResult"] = labResult ? Json{{"k", labResult->k}, {"hb", labResult->hb}} : Json(nullptr);
    j["labDone"] = labDone;
    if (labReport) {
        Json rows = Json::array();
        for (const LabRow& r : *labReport)
            rows.push_back(labRowToJson(r));
        j["labReport"] = rows;
    } else {
        j["labReport"] = nullptr;
    }
    j["labDrawing"] = labDrawing;
    j["labProgress"] = labProgress;
    j["pumpRemainMl"] = pumpRemainMl;
    j["roles"] = list(roles);
    j["sanitized"] = list(sanitized);
    j["cprPresses"] = cprPresses;
    j["cprQuality"] = cprQuality;
    j["outcome"] = outcome ? Json(*outcome) : Json(nullptr);
    j["outcomeReason"] = outcomeReason;
    j["scene"] = scene;
    j["tags"] = list(tags);
    // cause is left out when empty; fromJSON's optionalText turns that back into none.
    if (cause) j["cause"] = *cause;
    j["rewarmLevel"] = rewarmLevel;
    j["branchDone"] = branchDone;
    j["tilted"] = tilted;
    j["autoMul"] = autoMul;
    j["familyTalk"] = familyTalk;
    j["transfused"] = transfused;
    j["antidoteGiven"] = antidoteGiven;
    j["thrombolysisGiven"] = thrombolysisGiven;
    j["hyperKTreated"] = hyperKTreated;
    j["hypoKTreated"] = hypoKTreated;
    j["miTreated"] = miTreated;
    j["pk"] = pkToJson(pk);
    j["fluid"] = {
        {"crystalMl", fluid.crystalMl}, {"colloidMl", fluid.colloidMl}, {"bloodUnits", fluid.bloodUnits}};
    j["patientBlood"] = patientBlood;
    j["highO2Seconds"] = highO2Seconds;
    j["oxygenToxic"] = oxygenToxic;
    j["stElapsed"] = stElapsed;
    j["vfDown"] = vfDown;
    j["esmololBaseHr"] = esmololBaseHr;
    j["pumpUgPerKgMin"] = pumpUgPerKgMin;
    j["fluidOverload"] = fluidOverload;
    j["age"] = age;
    j["toxin"] = toxin ? Json(*toxin) : Json(nullptr);
    j["coLevel"] = coLevel;
    j["atropinized"] = atropinized;
    j["severity"] = severity;
    j["paralyzeUntil"] = paralyzeUntil;
    j["acidRelief"] = acidRelief;
    j["firstCompressionAt"] = nullable(firstCompressionAt);
    j["firstShockAt"] = nullable(firstShockAt);
    j["qualitySum"] = qualitySum;
    j["qualitySamples"] = qualitySamples;
    j["mistakeCount"] = mistakeCount;
    j["padsAt"] = nullable(padsAt);
    j["lineAt"] = nullable(lineAt);
    j["epiAt"] = nullable(epiAt);
    j["ventAt"] = nullable(ventAt);
    Json frames = Json::array();
    // Only the newest 200 frames are kept: with 250 frames, writing starts at index 50.
    for (size_t i = timeline.size() > 200 ? timeline.size() - 200 : 0; i < timeline.size(); ++i) {
        const TimelineFrame& f = timeline[i];
        frames.push_back({{"t", f.t},
                          {"hr", f.hr},
                          {"sbp", f.sbp},
                          {"dbp", f.dbp},
                          {"spo2", f.spo2},
                          {"etco2", f.etco2},
                          {"rhythm", f.rhythm}});
    }
    j["timeline"] = frames;
    Json entries = Json::array();
    // Same for the log, capped at its newest 80 entries.
    for (size_t i = log.size() > 80 ? log.size() - 80 : 0; i < log.size(); ++i) {
        entries.push_back({{"t", log[i].t}, {"msg", log[i].msg}, {"kind", log[i].kind}});
    }
    j["log"] = entries;
    return j;
}

// On refusal returns nullopt and, when error is non-null, stores the reason there.
std::optional<CaseRun::Restored> CaseRun::fromJSON(const Json& record, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<Restored> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!record.is_object()) return refuse("存档记录不是对象");
    RecordReader r(record);

    // An unknown or missing difficulty is not refused; it falls back to "standard".
    const std::string savedDifficulty = r.text("difficulty", "");
    const std::string difficulty = content::findDifficulty(savedDifficulty) ? savedDifficulty : "standard";
    const std::string rhythm = r.text("rhythm");
    // Checked before findRhythm so that a missing rhythm reports the field error, not an
    // unknown-rhythm message.
    if (!r.error().empty()) return refuse(r.error());
    if (!content::findRhythm(rhythm)) return refuse("存档记录的心律未知：" + rhythm);
    const bool pediatric = r.boolean("pediatric", false);

    RunOptions options;
    options.scene = r.text("scene");
    options.tags = r.texts("tags");
    options.cause = r.optionalText("cause");
    options.jitter = false;
    options.autoMul = r.number("autoMul");
    // Age defaults to 8 for a pediatric record and 50 otherwise.
    options.age = r.number("age", pediatric ? 8 : 50);
    options.toxin = r.optionalText("toxin");
    // The options must be whole before the constructor uses them; later required fields are only
    // checked at the end.
    if (!r.error().empty()) return refuse(r.error());

    CaseRun run(rhythm, difficulty, 1, r.number("weightKg"), pediatric, options);
    // The saved generator state is set after construction, replacing whatever state the
    // constructor left.
    run.rng.setState(static_cast<std::uint32_t>(r.number("rng")));
    // Capabilities come from the restored scene, not from the record.
    run.caps = content::sceneOrDefault(run.scene).resources;

    run.caseId = r.text("caseId", "");
    run.baseRhythm = r.text("baseRhythm");
    run.t = r.number("t");
    run.hr = r.number("hr");
    run.sbp = r.number("sbp");
    run.dbp = r.number("dbp");
    run.spo2 = r.number("spo2");
    run.etco2 = r.number("etco2");
    run.rr = r.number("rr");
    run.temp = r.number("temp");
    run.brain = r.number("brain");
    run.brainPaused = r.number("brainPaused");
    run.detTimer = r.number("detTimer");
    run.pauseTimer = r.number("pauseTimer");
    run.pads = r.boolean("pads");
    run.energy = r.number("energy");
    run.chargeProgress = r.number("chargeProgress");
    run.chargeReady = r.boolean("chargeReady");
    run.iv = r.boolean("iv");
    run.io = r.boolean("io");
    // cvc, cvcPneumo and acidosis have fallbacks, so records without them still load.
    run.cvc = r.boolean("cvc", false);
    run.intubated = r.boolean("intubated");
    run.ventOn = r.boolean("ventOn");
    run.ventRate = r.number("ventRate");
    run.cricDone = r.boolean("cricDone");
    run.airwayOpen = r.boolean("airwayOpen");
    run.laryngealEdema = r.boolean("laryngealEdema");
    run.anaphylaxisTreated = r.boolean("anaphylaxisTreated");
    run.pneumoPunctured = r.boolean("pneumoPunctured");
    run.cvcPneumo = r.boolean("cvcPneumo", false);
    run.tamponadePunctured = r.boolean("tamponadePunctured");
    run.hfTreated = r.boolean("hfTreated");
    run.acidosis = r.boolean("acidosis", false);
    run.bicarbGiven = r.boolean("bicarbGiven");
    run.amiodaroneGiven = r.boolean("amiodaroneGiven");
    run.lidocaineGiven = r.boolean("lidocaineGiven");
    run.epiGiven = r.boolean("epiGiven");
    run.bvmCount = static_cast<int>(r.number("bvmCount"));
    run.defibAttempts = static_cast<int>(r.number("defibAttempts"));
    run.pumpOn = r.boolean("pumpOn");
    // bleed is required as an object, but its members default individually when missing.
    if (const Json* b = r.object("bleed")) {
        run.bleed = BleedState{jsonBool(*b, "active", false), jsonString(*b, "site", "thigh"),
                               jsonNumber(*b, "amount", 0), jsonBool(*b, "tourniquet", false)};
    } else {
        r.fail("bleed");
    }
    if (const Json* lab = r.object("labResult")) {
        // The saved potassium may be a string or a number (a number is formatted with jsNumber);
        // anything else becomes empty text.
        const Json& k = lab->contains("k") ? lab->at("k") : Json();
        run.labResult = LabResult{k.is_string()   ? k.get<std::string>()
                                  : k.is_number() ? jsNumber(k.get<double>())
                                                  : "",
                                  jsonNumber(*lab, "hb", 0)};
    }
    // When labDone is absent, it follows whether a lab result was restored.
    run.labDone = r.boolean("labDone", run.labResult.has_value());
    if (const Json* rows = r.array("labReport")) {
        std::vector<LabRow> report;
        for (const Json& row : *rows) {
            LabRow lr{jsonString(row, "key", ""),  jsonString(row, "name", ""), jsonString(row, "value", ""),
                      jsonString(row, "unit", ""), jsonString(row, "ref", ""),  std::nullopt};
            // bad is restored only when it is a boolean; jsonString supplies empty text for
            // missing members.
            if (row.is_object() && row.contains("bad") && row.at("bad").is_boolean())
                lr.bad = row.at("bad").get<bool>();
            report.push_back(std::move(lr));
        }
        run.labReport = std::move(report);
    }
    run.labProgress = r.number("labProgress", 0);
    // A missing remaining volume restores as 250 ml.
    run.pumpRemainMl = r.number("pumpRemainMl", 250);
    const auto roles = r.texts("roles");
    run.roles = std::set<std::string>(roles.begin(), roles.end());
    const auto sanitized = r.texts("sanitized");
    run.sanitized = std::set<std::string>(sanitized.begin(), sanitized.end());
    run.cprPresses = static_cast<int>(r.number("cprPresses"));
    run.cprQuality = r.number("cprQuality");
    // A null or absent outcome restores a run still in progress.
    run.outcome = r.optionalText("outcome");
    run.outcomeReason = r.text("outcomeReason", "");
    run.rewarmLevel = static_cast<int>(r.number("rewarmLevel", 0));
    run.branchDone = r.boolean("branchDone", false);
    run.tilted = r.boolean("tilted", false);
    run.familyTalk = r.text("familyTalk", "none");
    run.transfused = r.boolean("transfused", false);
    run.antidoteGiven = r.boolean("antidoteGiven", false);
    run.thrombolysisGiven = r.boolean("thrombolysisGiven", false);
    run.hyperKTreated = r.boolean("hyperKTreated", false);
    run.hypoKTreated = r.boolean("hypoKTreated", false);
    run.miTreated = r.boolean("miTreated", false);
    run.pk = readPk(r.object("pk"));
    if (const Json* f = r.object("fluid")) {
        run.fluid = FluidTally{jsonNumber(*f, "crystalMl", 0), jsonNumber(*f, "colloidMl", 0),
                               jsonNumber(*f, "bloodUnits", 0)};
    } else {
        // A missing fluid object restores as an empty tally, so volumeGain sees no prior volume.
        run.fluid = FluidTally{};
    }
    // A type outside the eight cannot be cross-matched: it restores as the default.
    run.patientBlood = r.text("patientBlood", "O+");
    // Covers both a missing member and one that is present but not a recognised type.
    if (!content::isBloodType(run.patientBlood)) run.patientBlood = "O+";
    run.highO2Seconds = r.number("highO2Seconds", 0);
    run.oxygenToxic = r.boolean("oxygenToxic", false);
    run.stElapsed = r.number("stElapsed", 0);
    run.vfDown = r.number("vfDown", 0);
    run.esmololBaseHr = r.number("esmololBaseHr", 0);
    run.pumpUgPerKgMin = r.number("pumpUgPerKgMin", 0);
    run.fluidOverload = r.boolean("fluidOverload", false);
    run.coLevel = r.number("coLevel", 0);
    run.atropinized = r.boolean("atropinized", false);
    run.severity = r.number("severity", 0.5);
    run.paralyzeUntil = r.number("paralyzeUntil", 0);
    run.acidRelief = r.number("acidRelief", 0);
    run.firstCompressionAt = r.optionalNumber("firstCompressionAt");
    run.firstShockAt = r.optionalNumber("firstShockAt");
    run.qualitySum = r.number("qualitySum");
    run.qualitySamples = static_cast<int>(r.number("qualitySamples"));
    run.mistakeCount = static_cast<int>(r.number("mistakeCount"));
    run.padsAt = r.optionalNumber("padsAt");
    run.lineAt = r.optionalNumber("lineAt");
    run.epiAt = r.optionalNumber("epiAt");
    run.ventAt = r.optionalNumber("ventAt");
    // Cleared so that the restored run holds only the saved frames and log lines.
    run.timeline.clear();
    if (const Json* frames = r.array("timeline")) {
        for (const Json& f : *frames) {
            run.timeline.push_back({jsonNumber(f, "t", 0), jsonNumber(f, "hr", 0), jsonNumber(f, "sbp", 0),
                                    jsonNumber(f, "dbp", 0), jsonNumber(f, "spo2", 0),
                                    jsonNumber(f, "etco2", 0), jsonString(f, "rhythm", "")});
        }
    }
    run.log.clear();
    if (const Json* entries = r.array("log")) {
        for (const Json& e : *entries) {
            run.log.push_back(
                {jsonNumber(e, "t", 0), jsonString(e, "msg", ""), jsonString(e, "kind", "info")});
        }
    }
    // This final check covers every required read since the options, including weightKg, which the
    // run was already built with.
    if (!r.error().empty()) return refuse(r.error());
    // baseRhythm is validated like rhythm, after all fields are read.
    if (!content::findRhythm(run.baseRhythm)) return refuse("存档记录的心律未知：" + run.baseRhythm);

    // A draw running at save time is not resumed: with no result stored, lab() can start a fresh
    // 15 s draw.
    run.labDrawing = false;
    // A pending busy action's completion lambda is not saved, so any action in progress is
    // dropped.
    run.busy.reset();
    // caseId is copied before run is moved into the result.
    std::string caseId = run.caseId;
    return Restored{std::move(run), std::move(caseId), difficulty};
}

}  // namespace orv
