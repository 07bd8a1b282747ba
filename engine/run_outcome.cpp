/*
 * Event queue, run log and end-of-run bookkeeping for a CaseRun. Each of push, note, toast and
 * echoSurface appends to events; note also keeps a log capped at 200 entries, stamped with the
 * whole second of t. Mistakes are counted three ways: always with an event, once per id with an
 * event, or once per id without an event. finish scores the end-state mistakes before it fixes the
 * outcome, so they reach mistakeCount.
 */
#include "engine/case_run.h"

#include "common/rounding.h"

#include <cmath>

namespace orv {

void CaseRun::push(const std::string& type, std::optional<std::string> msg, std::optional<Level> kind,
                   std::optional<double> dur) {
    events.push_back({type, std::move(msg), std::move(kind), dur});
}

void CaseRun::note(const std::string& text, const Level& kind) {
    // Entries are stamped with floor(t), so 12.9 s logs as 12; past 200 entries the oldest is
    // dropped.
    log.push_back({std::floor(t), text, kind});
    if (log.size() > 200) log.pop_front();
    push("log", text, kind);
}

void CaseRun::toast(const std::string& text, const Level& kind) {
    push("toast", text, kind);
}

void CaseRun::echoSurface(const std::string& site, bool ok, const std::string& msg) {
    surfaceEcho = SurfaceEcho{site, ok, msg, wallMs()};
    toast(msg, ok ? "ok" : "warn");
}

void CaseRun::mistake(const std::string& id) {
    mistakeCount += 1;
    mistakeIds.push_back(id);
    push("mistake", id, "danger");
}

void CaseRun::mistakeOnce(const std::string& id) {
    // The once set is shared with mistakeQuiet, so an id counted by either method is never counted
    // again by the other.
    if (once.insert(id).second) mistake(id);
}

// Counted in mistakeCount and mistakeIds but with no "mistake" event.
void CaseRun::mistakeQuiet(const std::string& id) {
    if (!once.insert(id).second) return;
    mistakeCount += 1;
    mistakeIds.push_back(id);
}

void CaseRun::finish(const std::string& result, const std::string& reason) {
    // A run ends once: a later step of the same tick must not replace the outcome or announce another.
    if (outcome) return;
    // Errors that can only be judged on the state at the end of the run.
    if (toxin == "carbonMonoxide" && !ventOn && !intubated) mistakeQuiet("co_no_oxygen");
    if (toxin == "organophosphate" && !atropinized) mistakeQuiet("op_atropine_under");
    if (tags.count("pregnant") && !tilted) mistakeQuiet("pregnant_no_tilt");
    if (meta().shockable && !firstShockAt) mistakeQuiet("delayed_shock");
    if (!meta().pulsatile && bvmCount == 0 && !ventAt) mistakeQuiet("no_ventilation");

    outcome = result;
    outcomeReason = reason;
    markFrame();
    // Only a "rosc" result is announced at level "ok"; every other result is "danger".
    push("outcome", reason, result == "rosc" ? "ok" : "danger");
}

void CaseRun::abandon() {
    finish("death", "放弃抢救");
}

}  // namespace orv
