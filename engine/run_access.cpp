/*
 * Venous, central and intraosseous access for a CaseRun. Each entry point rejects unknown keys,
 * refuses when a line already exists or another timed action is running, then starts a timed
 * action. When that action finishes, its callback draws success from the run's rng. On success it
 * sets the line flag and lineAt, then echoes and notes the result; a central line then draws a
 * possible complication. Guided difficulty turns a failed draw into success, but the draw is still
 * made.
 */
#include "engine/case_run.h"

#include "common/rounding.h"
#include "content/procedures.h"
#include "engine/bounded.h"

namespace orv {

namespace {

// The chance that a venous puncture holds, from the pressure that fills the
// vein and the patient's build.
double venousSuccess(const CaseRun& run, bool central) {
    // Base chance by systolic pressure: a central line gives 0.88 at 50 or more, else 0.35; a
    // peripheral line gives 0.9, 0.5 or 0.15. For an obese, elderly patient with SBP 70, a
    // peripheral line comes to 0.5 − 0.12 − 0.05 = 0.33.
    double p = central ? (run.sbp >= 50 ? 0.88 : 0.35) : run.sbp >= 80 ? 0.9 : run.sbp >= 60 ? 0.5 : 0.15;
    if (run.tags.count("obese")) p -= 0.12;
    if (run.tags.count("elderly")) p -= 0.05;
    if (run.tags.count("anticoagulated")) p -= 0.04;
    return clampTo(p, 0.05, 0.95);
}

// A central line that went in may still have hurt the patient; the line stays.
void applyLineInjury(CaseRun& run, const std::string& site) {
    // A second draw, made after the success draw, picks the complication; None ends here with no
    // echo or note.
    const content::CvcComplication& c = content::cvcComplicationFor(run.rng.next());
    if (c.effect == content::LineInjury::None) return;
    run.echoSurface(site, false, std::string(c.echo));
    run.note(std::string(c.note), std::string(c.level));
    switch (c.effect) {
        case content::LineInjury::Pneumothorax:
            lowerBy(run.spo2, 10, 0);
            run.cvcPneumo = true;
            break;
        case content::LineInjury::Hematoma:
            run.startBleeding("neck");
            break;
        case content::LineInjury::Arterial:
            lowerBy(run.sbp, 10, 20);
            break;
        case content::LineInjury::None:
            break;
    }
}

void finishVenousLine(CaseRun& run, const std::string& site, bool central) {
    // The draw happens on every difficulty, so guided runs consume the same random sequence.
    const bool drawn = run.rng.chance(venousSuccess(run, central));
    if (!drawn && run.difficulty != "guided") {
        const char* msg =
            central ? "中心静脉穿刺未成功，可改试另一侧或 IO" : "外周静脉塌陷，穿刺失败（可试 CVC 或 IO）";
        run.echoSurface(site, false, msg);
        run.note(msg, "warn");
        return;
    }
    (central ? run.cvc : run.iv) = true;
    run.lineAt = run.t;
    const char* msg = central ? "中心静脉通路建立成功（CVC）" : "外周静脉通路建立成功";
    run.echoSurface(site, true, msg);
    run.note(msg, "ok");
    if (run.tags.count("anticoagulated")) run.note("患者处于抗凝治疗中，穿刺点易渗血，需加压包扎", "warn");
    // Complications are drawn only for central lines that succeeded.
    if (central) applyLineInjury(run, site);
}

}  // namespace

std::string CaseRun::busyWait() const {
    // When no action is running, the label part is empty.
    return "正在" + (busy ? busy->label : std::string()) + "，等读条结束";
}

void CaseRun::startPuncture(const std::string& site) {
    const content::VenousSite* where = content::findVenousSite(site);
    if (!where) return;
    if (hasLine()) {
        echoSurface(site, false, "已有通路，无需重复建立");
        return;
    }
    if (busy) {
        echoSurface(site, false, busyWait() + "再穿刺");
        return;
    }
    const bool central = where->central;
    startBusy("line", central ? "中心静脉置管（CVC）" : "外周静脉穿刺", central ? 5.5 : 2.4,
              [site, central](CaseRun& run) { finishVenousLine(run, site, central); });
    push("tear");
}

void CaseRun::ioAccess(const std::string& kit) {
    const content::IoKit* k = content::findIoKit(kit);
    if (!k) return;
    if (hasLine()) {
        echoSurface("io", false, "已有静脉通路，无需骨髓腔穿刺");
        return;
    }
    if (busy) {
        echoSurface("io", false, busyWait());
        return;
    }
    // The chosen kit is recorded when the attempt starts, before its outcome is known.
    ioKit = kit;
    const std::string label(k->label);
    // Label and success rate are taken out first, so the callback needs nothing from the kit table
    // entry.
    const double success = k->success;
    startBusy("io", "骨髓腔穿刺（" + label + "）", k->durSec, [label, success](CaseRun& run) {
        const bool drawn = run.rng.chance(success);
        if (!drawn && run.difficulty != "guided") {
            run.echoSurface("io", false, "骨髓腔穿刺未成功，可换部位重试");
            run.note("骨髓腔穿刺未成功，可换部位重试", "warn");
            return;
        }
        run.io = true;
        run.lineAt = run.t;
        run.push("ioSnap");
        const std::string msg = "骨髓腔通路建立成功（" + label + "）";
        run.echoSurface("io", true, msg);
        run.note(msg, "ok");
    });
}

}  // namespace orv
