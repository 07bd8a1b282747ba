/*
 * Runs the named steps of a script against a CaseRun, checking each step's JSON arguments before
 * anything happens. callOp looks the name up in the ops table, whose entries change or query the
 * run. callDriverOp looks it up in the driverOps table, whose entries read a const run and keep
 * the result card's post-care ticks in a DriverState. Both go through withArgs: it hands the entry
 * an Args reader, and the first argument error becomes "op "name": reason" with a false return. A
 * query entry fills the result Json, while an action entry leaves it as the caller passed it.
 */
#include "tools/orv-sim/sim_ops.h"

#include "assessment/post_care.h"
#include "content/airway.h"
#include "content/haemorrhage.h"
#include "content/post_care.h"
#include "content/procedures.h"
#include "engine/report_json.h"

#include <algorithm>
#include <functional>
#include <map>

namespace orv::sim {

namespace {

// The script's arguments for one call, checked as they are read.
class Args {
  public:
    // Holds references to the argument array and to the error string, so both must outlive the
    // reader. Every check writes the error only while it is still empty, so the first problem
    // found is the one reported.
    Args(const Json& args, std::string& error) : args_(args), error_(error) {}

    // A missing or non-string argument records "argument i+1 must be a string" and returns an
    // empty string rather than stopping. The caller reads on and must call ok() before it acts on
    // anything it read.
    std::string text(size_t i) {
        if (i < args_.size() && args_[i].is_string()) return args_[i].get<std::string>();
        fail(i, "a string");
        return {};
    }
    // Same pattern as text(): a missing or non-number argument records the error and returns 0.
    double number(size_t i) {
        if (i < args_.size() && args_[i].is_number()) return args_[i].get<double>();
        fail(i, "a number");
        return 0;
    }
    // The fallback is used only when the argument is absent. A present argument of the wrong type
    // goes through text(i) or number(i), fails, and yields ""/0, not the fallback. For example,
    // number(0, 70) gives 70 for [] but 0 plus an error for ["x"].
    std::string text(size_t i, const std::string& fallback) { return i < args_.size() ? text(i) : fallback; }
    double number(size_t i, double fallback) { return i < args_.size() ? number(i) : fallback; }
    // A required boolean. JSON numbers such as 0 or 1 are refused, because only is_boolean()
    // passes.
    bool flag(size_t i) {
        if (i < args_.size() && args_[i].is_boolean()) return args_[i].get<bool>();
        fail(i, "true or false");
        return false;
    }
    // Unlike text() and number() with a fallback, a present argument of the wrong type records the
    // error and still returns the fallback.
    bool flag(size_t i, bool fallback) {
        if (i >= args_.size()) return fallback;
        if (args_[i].is_boolean()) return args_[i].get<bool>();
        fail(i, "true or false");
        return fallback;
    }
    // Entries call this after their reads, so a type error already recorded wins over the count
    // message. For example, ok(1) with three well-typed arguments gives "takes at most 1
    // argument". It returns true only when no error has been recorded.
    bool ok(size_t maxCount) {
        if (error_.empty() && args_.size() > maxCount) {
            error_ = "takes at most " + std::to_string(maxCount) + " argument" + (maxCount == 1 ? "" : "s");
        }
        return error_.empty();
    }

    // Lets entries refuse a value that has the right type but a bad meaning, such as an unknown
    // key. An earlier error is kept.
    void reject(const std::string& why) {
        if (error_.empty()) error_ = why;
    }

  private:
    // Shows the position counted from 1, so index 0 is reported as "argument 1".
    void fail(size_t i, const char* what) {
        if (error_.empty()) error_ = "argument " + std::to_string(i + 1) + " must be " + what;
    }
    const Json& args_;
    std::string& error_;
};

// Reads the script's arguments for op `name` and runs `call` on them; an
// argument that does not check gives false and the reason in `error`.
template <typename Call>
bool withArgs(const std::string& name, const Json& args, std::string& error, Call call) {
    // A null args value means the op was given no arguments, and it is read as an empty array.
    // This array is static because Args keeps a reference, and a temporary would die before call()
    // runs.
    static const Json kNoArgs = Json::array();
    // A local error string leaves the caller's error untouched when the call succeeds.
    std::string argError;
    Args reader(args.is_null() ? kNoArgs : args, argError);
    call(reader);
    if (!argError.empty()) {
        error = "op \"" + name + "\": " + argError;
        return false;
    }
    return true;
}

using Op = std::function<void(CaseRun&, Args&, Json&)>;

// Each entry reads its arguments first and acts only when they all check.
const std::map<std::string, Op>& ops() {
    // Built once on first use and shared by every later call. Names are looked up exactly, so the
    // case must match.
    static const std::map<std::string, Op> table = {
        {"press",
         [](CaseRun& r, Args& a, Json&) {
             // ok(0) means any argument at all makes the step fail and the run is not touched.
             if (a.ok(0)) r.press();
         }},
        {"releaseCpr",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.releaseCpr();
         }},
        {"changeCompressor",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.changeCompressor();
         }},
        {"setVentMode",
         [](CaseRun& r, Args& a, Json&) {
             // The read comes before ok(1), so a missing argument, a wrong type and too many
             // arguments are all caught before the run changes.
             const std::string mode = a.text(0);
             if (a.ok(1)) r.setVentMode(mode);
         }},
        {"attachPads",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.attachPads();
         }},
        {"setEnergy",
         [](CaseRun& r, Args& a, Json&) {
             const double joules = a.number(0);
             if (a.ok(1)) r.setEnergy(joules);
         }},
        {"startCharge",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.startCharge();
         }},
        {"cancelCharge",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.cancelCharge();
         }},
        {"shoutClear",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.shoutClear();
         }},
        {"defibrillate",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.defibrillate();
         }},
        {"cardiovert",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.cardiovert();
         }},
        {"setPadPosition",
         [](CaseRun& r, Args& a, Json&) {
             const std::string position = a.text(0);
             if (a.ok(1)) r.setPadPosition(position);
         }},
        {"setDefibMode",
         [](CaseRun& r, Args& a, Json&) {
             const std::string mode = a.text(0);
             if (a.ok(1)) r.setDefibMode(mode);
         }},
        {"aedAnalyze",
         [](CaseRun& r, Args& a, Json& out) {
             // On bad arguments the result is left as it was. Otherwise the AED verdict is
             // returned as its shockable flag and text.
             if (!a.ok(0)) return;
             const auto verdict = r.aedAnalyze();
             out = {{"shockable", verdict.shockable}, {"text", verdict.text}};
         }},
        {"startPacing",
         [](CaseRun& r, Args& a, Json&) {
             // Both arguments are optional. [] paces at rate 70 and 60 mA, and [80] paces at rate
             // 80 and 60 mA.
             const double rate = a.number(0, 70);
             const double mA = a.number(1, 60);
             if (a.ok(2)) r.startPacing(rate, mA);
         }},
        {"setRhythm",
         [](CaseRun& r, Args& a, Json&) {
             const std::string key = a.text(0);
             // The second argument is optional and defaults to false.
             const bool announce = a.flag(1, false);
             if (!a.ok(2)) return;
             // The rhythm key is looked up only after the types and count have passed, and an
             // unknown key leaves the run unchanged.
             if (!content::findRhythm(key)) return a.reject("unknown rhythm \"" + key + "\"");
             r.setRhythm(key, announce);
         }},
        {"addNote",
         [](CaseRun& r, Args& a, Json&) {
             const std::string text = a.text(0);
             // The level defaults to "info" when omitted. If it is not a string, text() returns ""
             // and the reject below does not replace the earlier type error.
             const std::string kind = a.text(1, "info");
             // The level is checked before ok(2), so with too many arguments and a bad level, the
             // level message is the one reported.
             if (kind != "info" && kind != "ok" && kind != "warn" && kind != "danger") {
                 return a.reject("level must be info, ok, warn or danger");
             }
             if (a.ok(2)) r.addNote(text, kind);
         }},
        {"giveDrug",
         [](CaseRun& r, Args& a, Json& out) {
             const std::string key = a.text(0);
             if (!a.ok(1)) return;
             // Returns the run's echo of the dose (its key, ok flag and message) whether or not
             // the run accepted it.
             const DoseEcho echo = r.giveDrug(key);
             out = {{"key", echo.key}, {"ok", echo.ok}, {"msg", echo.msg}};
         }},
        {"adminStatus",
         [](CaseRun& r, Args& a, Json& out) {
             const std::string key = a.text(0);
             if (!a.ok(1)) return;
             const AdminStatus s = r.adminStatus(key);
             // Reports the readiness, wait, total and dose values the run gives for that drug key,
             // unchanged.
             out = {{"ready", s.ready}, {"wait", s.wait}, {"total", s.total}, {"dose", s.dose}};
         }},
        {"startPump",
         [](CaseRun& r, Args& a, Json&) {
             const std::string drug = a.text(0);
             const double rate = a.number(1);
             if (a.ok(2)) r.startPump(drug, rate);
         }},
        {"stopPump",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.stopPump();
         }},
        {"bvm",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.bvm();
         }},
        {"intubate",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.intubate();
         }},
        {"extubate",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.extubate();
         }},
        {"placeSGA",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.placeSGA();
         }},
        {"cricothyrotomy",
         [](CaseRun& r, Args& a, Json&) {
             // The kind defaults to "needle" when omitted, and findCricKind decides which kinds
             // are accepted.
             const std::string kind = a.text(0, "needle");
             if (!a.ok(1)) return;
             if (!content::findCricKind(kind)) return a.reject("kind must be needle or surgical");
             r.cricothyrotomy(kind);
         }},
        {"confirmAirway",
         [](CaseRun& r, Args& a, Json&) {
             const std::string key = a.text(0);
             if (!a.ok(1)) return;
             // The lookup returns an item whose key is compared with the one asked for, and a
             // different key means the name is unknown.
             if (content::airwayCheckOrFilm(key).key != key) {
                 return a.reject("key must be etco2, auscultation or cxr");
             }
             r.confirmAirway(key);
         }},
        {"setTubeDepth",
         [](CaseRun& r, Args& a, Json&) {
             const double cm = a.number(0);
             if (a.ok(1)) r.setTubeDepth(cm);
         }},
        {"toggleVent",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.toggleVent();
         }},
        {"setVentRate",
         [](CaseRun& r, Args& a, Json&) {
             const double rate = a.number(0);
             if (!a.ok(1)) return;
             // Written as !(rate > 0), so zero, negatives and anything that fails the comparison
             // are all refused.
             if (!(rate > 0)) return a.reject("rate must be above 0");
             r.setVentRate(rate);
         }},
        {"setVentPattern",
         [](CaseRun& r, Args& a, Json&) {
             const std::string mode = a.text(0);
             if (!a.ok(1)) return;
             // Checked against the ventilator mode list, unlike setVentMode, which passes its
             // string on without a lookup.
             if (!content::findVentMode(mode)) return a.reject("unknown ventilator mode \"" + mode + "\"");
             r.setVentPattern(mode);
         }},
        {"ventState",
         [](CaseRun& r, Args& a, Json& out) {
             if (!a.ok(0)) return;
             const VentState s = r.ventState();
             // The alarms are nested under "alarms", beside the peak value.
             out = {{"peak", s.peak},
                    {"alarms",
                     {{"highPressure", s.alarms.highPressure},
                      {"lowPressure", s.alarms.lowPressure},
                      {"apnea", s.alarms.apnea},
                      {"notes", s.alarms.notes}}}};
         }},
        {"mechanicsReport",
         [](CaseRun& r, Args& a, Json& out) {
             if (!a.ok(0)) return;
             const RespiratoryMechanics m = r.mechanicsReport();
             out = {{"compliance", m.compliance},
                    {"resistance", m.resistance},
                    {"autoPeep", m.autoPeep},
                    {"note", m.note}};
         }},
        {"etco2Report",
         [](CaseRun& r, Args& a, Json& out) {
             if (!a.ok(0)) return;
             const Etco2Label e = r.etco2Report();
             out = {{"label", e.label}, {"note", e.note}, {"bad", e.bad}};
         }},
        {"startBleeding",
         [](CaseRun& r, Args& a, Json&) {
             const std::string site = a.text(0);
             if (!a.ok(1)) return;
             // Only these two literal sites are accepted. This check is in this file, not in the
             // content lookups.
             if (site != "thigh" && site != "neck") return a.reject("site must be thigh or neck");
             r.startBleeding(site);
         }},
        {"applyTourniquet",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.applyTourniquet();
         }},
        {"controlBleeding",
         [](CaseRun& r, Args& a, Json&) {
             const std::string method = a.text(0);
             if (!a.ok(1)) return;
             if (!content::findBleedControl(method)) return a.reject("unknown method \"" + method + "\"");
             r.controlBleeding(method);
         }},
        {"transfuse",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.transfuse();
         }},
        {"giveFluid",
         [](CaseRun& r, Args& a, Json&) {
             const std::string kind = a.text(0);
             if (!a.ok(1)) return;
             if (!content::findFluidKind(kind)) return a.reject("unknown fluid kind \"" + kind + "\"");
             r.giveFluid(kind);
         }},
        {"transfuseBlood",
         [](CaseRun& r, Args& a, Json&) {
             const std::string type = a.text(0);
             if (!a.ok(1)) return;
             if (!content::isBloodType(type)) return a.reject("unknown blood type \"" + type + "\"");
             r.transfuseBlood(type);
         }},
        {"volumeGain",
         [](CaseRun& r, Args& a, Json& out) {
             const double base = a.number(0);
             // Whatever the run returns is converted straight into the result Json.
             if (a.ok(1)) out = r.volumeGain(base);
         }},
        // Vascular access and bedside procedures.
        {"startPuncture",
         [](CaseRun& r, Args& a, Json&) {
             const std::string site = a.text(0);
             if (!a.ok(1)) return;
             if (!content::findVenousSite(site)) {
                 return a.reject("site must be leftPeri, rightPeri, rightIJ or leftSubclavian");
             }
             r.startPuncture(site);
         }},
        {"ioAccess",
         [](CaseRun& r, Args& a, Json&) {
             // The kit defaults to "tibial" when omitted.
             const std::string kit = a.text(0, "tibial");
             if (!a.ok(1)) return;
             if (!content::findIoKit(kit)) return a.reject("kit must be tibial, humeral or femoral");
             r.ioAccess(kit);
         }},
        {"puncture",
         [](CaseRun& r, Args& a, Json&) {
             const std::string kind = a.text(0);
             if (a.ok(1)) r.puncture(kind);
         }},
        {"pericardiocentesis",
         [](CaseRun& r, Args& a, Json&) {
             // A required boolean, so [] fails with "argument 1 must be true or false".
             const bool guided = a.flag(0);
             if (a.ok(1)) r.pericardiocentesis(guided);
         }},
        {"chestTube",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.chestTube();
         }},
        {"arterialLine",
         [](CaseRun& r, Args& a, Json&) {
             const bool allenTestDone = a.flag(0);
             if (a.ok(1)) r.arterialLine(allenTestDone);
         }},
        {"ultrasound",
         [](CaseRun& r, Args& a, Json&) {
             const std::string exam = a.text(0);
             if (a.ok(1)) r.ultrasound(exam);
         }},
        {"gastricLavage",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.gastricLavage();
         }},
        {"activatedCharcoal",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.activatedCharcoal();
         }},
        {"crrtStatus",
         [](CaseRun& r, Args& a, Json& out) {
             if (!a.ok(0)) return;
             const CrrtStatus s = r.crrtStatus();
             // The reasons list is copied into the result as it is.
             out = {{"indicated", s.indicated}, {"reasons", s.reasons}};
         }},
        {"startCrrt",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.startCrrt();
         }},
        {"stopCrrt",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.stopCrrt();
         }},
        {"ecmoAssess",
         [](CaseRun& r, Args& a, Json& out) {
             if (!a.ok(0)) return;
             const EcmoAssessment e = r.ecmoAssess();
             // Returns the assessment's ok flag and its reasons.
             out = {{"ok", e.ok}, {"reasons", e.reasons}};
         }},
        {"startEcmo",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.startEcmo();
         }},
        {"dsaRoom",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.dsaRoom();
         }},
        // Labs and reports.
        {"lab",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.lab();
         }},
        {"finishLab",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.finishLab();
         }},
        {"gasReport",
         [](CaseRun& r, Args& a, Json& out) {
             // Each report goes through reportJson, so all report ops share one JSON shape.
             if (a.ok(0)) out = reportJson(r.gasReport());
         }},
        {"acidBaseReport",
         [](CaseRun& r, Args& a, Json& out) {
             if (a.ok(0)) out = reportJson(r.acidBaseReport());
         }},
        {"electrolyteReport",
         [](CaseRun& r, Args& a, Json& out) {
             if (a.ok(0)) out = reportJson(r.electrolyteReport());
         }},
        {"potassiumEcgNow",
         [](CaseRun& r, Args& a, Json& out) {
             if (a.ok(0)) out = reportJson(r.potassiumEcgNow());
         }},
        {"ecg12Report",
         [](CaseRun& r, Args& a, Json& out) {
             if (a.ok(0)) out = reportJson(r.ecg12Report());
         }},
        {"sbar",
         [](CaseRun& r, Args& a, Json& out) {
             if (a.ok(0)) out = reportJson(r.sbar());
         }},
        {"abandon",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.abandon();
         }},
        {"markFrame",
         [](CaseRun& r, Args& a, Json&) {
             if (a.ok(0)) r.markFrame();
         }},
    };
    return table;
}

// --- The result card's teaching panel ---

using assessment::PostCarePanelKind;
using DriverOp = std::function<void(const CaseRun&, DriverState&, Args&, Json&)>;

// Gives JSON null when postCareDoneLine has no line for this outcome and set of ticks.
Json doneLineJson(const CaseRun& run, const DriverState& state) {
    const auto line = assessment::postCareDoneLine(run.outcome, state.postCare);
    return line ? Json(*line) : Json(nullptr);
}

// The panel kind comes from the run's outcome alone. Care lists every post-care item with a ticked
// flag plus a summary. Death lists the criteria and the family choices. Any other kind carries
// only "kind" and "doneLine".
Json postCarePanelJson(const CaseRun& run, const DriverState& state) {
    const PostCarePanelKind kind = assessment::postCarePanelKind(run.outcome);
    Json out{{"kind", assessment::postCarePanelKindName(kind)}};
    if (kind == PostCarePanelKind::Care) {
        Json items = Json::array();
        for (const content::PostCareItem& item : content::postCareItems()) {
            // A linear search of the ticked ids for each item. Item order follows the content
            // list, not the order of ticking.
            const bool ticked =
                std::find(state.postCare.begin(), state.postCare.end(), item.id) != state.postCare.end();
            items.push_back({{"id", item.id}, {"text", item.text}, {"hint", item.hint}, {"ticked", ticked}});
        }
        out["items"] = items;
        out["summary"] = assessment::postCareSummary(state.postCare);
    } else if (kind == PostCarePanelKind::Death) {
        Json criteria = Json::array();
        for (std::string_view c : content::deathCriteria())
            criteria.push_back(c);
        Json choices = Json::array();
        for (const content::FamilyChoice& c : content::familyChoices())
            choices.push_back({{"key", c.key}, {"button", c.button}});
        out["criteria"] = criteria;
        out["choices"] = choices;
    }
    out["doneLine"] = doneLineJson(run, state);
    return out;
}

const std::map<std::string, DriverOp>& driverOps() {
    // Driver entries get the run as const, so they can only read it. Their only change is to
    // DriverState.
    static const std::map<std::string, DriverOp> table = {
        {"postCare",
         [](const CaseRun& r, DriverState& s, Args& a, Json& out) {
             if (a.ok(0)) out = postCarePanelJson(r, s);
         }},
        {"togglePostCare",
         [](const CaseRun& r, DriverState& s, Args& a, Json& out) {
             const std::string id = a.text(0);
             if (!a.ok(1)) return;
             // Ticking is refused unless the outcome gives the Care panel, and the id must be a
             // known item.
             if (assessment::postCarePanelKind(r.outcome) != PostCarePanelKind::Care) {
                 return a.reject("the care checklist shows only after ROSC");
             }
             if (!content::findPostCareItem(id)) return a.reject("unknown care item \"" + id + "\"");
             // The toggled list is filtered through knownPostCare before being stored, and the
             // reply carries the new ticks, the summary and the done line.
             s.postCare = assessment::knownPostCare(assessment::togglePostCare(s.postCare, id));
             out = {{"ticked", s.postCare},
                    {"summary", assessment::postCareSummary(s.postCare)},
                    {"doneLine", doneLineJson(r, s)}};
         }},
        {"familyChoice",
         [](const CaseRun& r, DriverState&, Args& a, Json& out) {
             const std::string key = a.text(0);
             if (!a.ok(1)) return;
             // Only a Death panel accepts a family choice. This op gives feedback and leaves
             // DriverState unchanged.
             if (assessment::postCarePanelKind(r.outcome) != PostCarePanelKind::Death) {
                 return a.reject("the family exercise shows only after a death");
             }
             const auto feedback = assessment::familyFeedback(key);
             // familyFeedback gives nothing for a key it does not know, and that is reported as an
             // unknown choice.
             if (!feedback) return a.reject("unknown family choice \"" + key + "\"");
             out = {{"key", key}, {"feedback", *feedback}};
         }},
    };
    return table;
}

}  // namespace

// Lets a caller choose between callDriverOp and callOp by name.
bool isDriverOp(const std::string& name) {
    return driverOps().count(name) > 0;
}

// An unknown name sets the error without the "op" prefix and returns false before any argument is
// read.
bool callDriverOp(const CaseRun& run, DriverState& state, const std::string& name, const Json& args,
                  Json& result, std::string& error) {
    const auto it = driverOps().find(name);
    if (it == driverOps().end()) {
        error = "unknown op \"" + name + "\"";
        return false;
    }
    // The lambda captures by reference, so it runs the entry at once with the caller's run, state
    // and result.
    return withArgs(name, args, error, [&](Args& a) { it->second(run, state, a, result); });
}

// Ops on the run. The table is fetched once so the lookup and the end check use the same map.
bool callOp(CaseRun& run, const std::string& name, const Json& args, Json& result, std::string& error) {
    const auto& table = ops();
    auto it = table.find(name);
    if (it == table.end()) {
        error = "unknown op \"" + name + "\"";
        return false;
    }
    return withArgs(name, args, error, [&](Args& a) { it->second(run, a, result); });
}

}  // namespace orv::sim
