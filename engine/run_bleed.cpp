/*
 * Models active bleeding as a small state machine. startBleeding opens a bleed at a site. A
 * tourniquet or another control method closes it through the busy slot. tickBleed lowers blood
 * pressure each frame until the bleed is controlled or the patient dies. Every method shows
 * control by setting bleed.tourniquet.
 */
#include "engine/case_run.h"

#include "content/haemorrhage.h"
#include "engine/bounded.h"

namespace orv {

namespace {

// Seconds of uncontrolled bleeding the patient survives.
constexpr double kBleedDeathSeconds = 40;
// Example: an uncontrolled bleed from sbp 120 reaches the floor of 20 after about 16.7 s, and
// death follows once 40 s have passed.
constexpr double kBleedSbpFallPerSec = 6;
constexpr double kBleedSbpFloor = 20;
constexpr const char* kNoBleed = "当前没有活动性出血";

}  // namespace

void CaseRun::startBleeding(const std::string& site) {
    // A second call while a bleed is active is ignored, so the first site stays.
    if (bleed.active) return;
    bleed = BleedState{true, site, 0, false};
    // Any site other than neck is announced with the same second label.
    note(std::string(site == "neck" ? "颈部" : "股部") + "活动性出血，血压下降", "danger");
}

void CaseRun::applyTourniquet() {
    if (!bleed.active) return echoSurface("bleed", false, kNoBleed);
    if (bleed.tourniquet) return echoSurface("bleed", true, "出血已控制，无需重复加压");
    if (busy) return echoSurface("bleed", false, "正在" + busy->label + "，等读条结束");
    startBusy("tourniquet", "止血带加压", 7, [](CaseRun& run) {
        run.bleed.tourniquet = true;
        run.echoSurface("bleed", true, "止血带已加压，出血停止");
        run.note("止血带已加压，出血停止", "ok");
    });
}

void CaseRun::controlBleeding(const std::string& method) {
    const content::BleedControlDef* def = content::findBleedControl(method);
    if (!def) return;
    if (!bleed.active) return toast(kNoBleed, "warn");
    // Silently ignored when the bleed is already controlled or the bedside is busy.
    if (bleed.tourniquet || busy) return;
    startBusy("bleed", std::string(def->label), def->dur, [def](CaseRun& run) {
        const bool pelvis = run.bleed.site == "pelvis";
        // Checked at completion, so a wrong method still uses its full duration and leaves the
        // bleed running.
        if (def->key == "pelvic" && !pelvis) return run.note("骨盆带对非骨盆出血无效", "warn");
        if (def->key == "pressure" && pelvis) return run.note("骨盆出血靠直接压迫无效，需骨盆带", "warn");
        run.bleed.tourniquet = true;
        run.note(std::string(def->label) + "已生效，出血停止", "ok");
    });
}

// The SpO2 fall of an uncontrolled bleed is part of the SpO2 target in tickVitals.
void CaseRun::tickBleed(double dt) {
    if (!bleed.active) return;
    if (bleed.tourniquet) {
        // bleedControlledAt stays zero until set, so only the first tick after control is
        // recorded.
        if (bleedControlledAt == 0) bleedControlledAt = t;
        return;
    }
    bleed.amount += dt;
    lowerBy(sbp, kBleedSbpFallPerSec * dt, kBleedSbpFloor);
    // amount counts seconds of uncontrolled bleeding, since it grows by dt only.
    if (bleed.amount > kBleedDeathSeconds) finish("death", "失血性休克");
}

}  // namespace orv
