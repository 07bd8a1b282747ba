#include "engine/case_run.h"

#include "engine/bounded.h"

namespace orv {

namespace {

struct PericardialApproach {
    const char* label;
    double durSec;
    double success;
};

constexpr PericardialApproach kGuided{"超声引导心包穿刺", 5, 0.9};
constexpr PericardialApproach kBlind{"心包穿刺（盲穿）", 6, 0.6};

void blindPuncture(CaseRun& run, const char* reason) {
    run.mistake("blind_puncture");
    run.finish("death", reason);
}

// Says at the site why the pericardium takes no needle now: drained already, or hands busy.
bool pericardiumUnavailable(CaseRun& run) {
    if (run.tamponadePunctured) {
        run.echoSurface("peri", true, "心包已引流，无需重复穿刺");
        return true;
    }
    if (run.busy) {
        run.echoSurface("peri", false, run.busyWait());
        return true;
    }
    return false;
}

void drained(CaseRun& run) {
    run.tamponadePunctured = true;
    raiseBy(run.sbp, 26, 120);
    run.echoSurface("peri", true, "心包穿刺成功，血压回升");
    run.note("心包穿刺成功，血压回升", "ok");
}

}  // namespace

// A needle into the chest or the pericardium without the condition that calls
// for it kills the patient; it is not refused, not even while another action runs.
void CaseRun::puncture(const std::string& kind) {
    if (kind == "pneumo") {
        if (!hasPneumoCondition() && !cvcPneumo) return blindPuncture(*this, "盲目胸腔穿刺");
        if (pneumoPunctured && !cvcPneumo) {
            echoSurface("pneumo", true, "气胸已穿刺排气，无需重复");
            return;
        }
        if (busy) {
            echoSurface("pneumo", false, busyWait());
            return;
        }
        startBusy("pneumo", "胸腔穿刺排气", 5, [](CaseRun& run) {
            // The line's pneumothorax is let out with the case's own; only the
            // latter counts as the case's condition treated.
            if (run.hasPneumoCondition()) run.pneumoPunctured = true;
            run.cvcPneumo = false;
            run.echoSurface("pneumo", true, "胸腔穿刺排气成功，血氧回升");
            run.note("胸腔穿刺排气成功，血氧回升", "ok");
        });
        return;
    }
    if (!hasTamponadeCondition()) return blindPuncture(*this, "盲目心包穿刺");
    if (pericardiumUnavailable(*this)) return;
    startBusy("peri", "心包穿刺引流", 6, drained);
}

// Unlike the simple puncture, this looks at the drain and the busy slot
// before it looks for a tamponade.
void CaseRun::pericardiocentesis(bool guided) {
    if (pericardiumUnavailable(*this)) return;
    if (!hasTamponadeCondition()) return blindPuncture(*this, "盲目心包穿刺");
    const PericardialApproach& a = guided ? kGuided : kBlind;
    const double success = a.success;
    startBusy("peri", a.label, a.durSec, [success](CaseRun& run) {
        if (run.rng.chance(success)) {
            drained(run);
            return;
        }
        run.echoSurface("peri", false, "心包穿刺未成功，建议超声引导后重试");
        run.note("心包穿刺未成功，建议超声引导后重试", "warn");
    });
}

void CaseRun::chestTube() {
    if (!pneumoPunctured) {
        toast("先完成穿刺排气，再置胸管", "warn");
        return;
    }
    if (chestTubeDone || busy) return;
    startBusy("tube", "胸腔闭式引流", 7, [](CaseRun& run) {
        run.chestTubeDone = true;
        raiseBy(run.spo2, 4, 100);
        run.note("胸管置入，持续引流", "ok");
    });
}

void CaseRun::arterialLine(bool allenTestDone) {
    allenDone = allenTestDone;
    if (artLine || busy) return;
    // The test counts when it came before the puncture.
    startBusy("art", "桡动脉穿刺置管", 5, [allenTestDone](CaseRun& run) {
        if (!allenTestDone) {
            run.note("未做 Allen 试验：桡动脉穿刺前未确认尺动脉侧支，存在手部缺血风险", "warn");
            if (run.rng.chance(0.15)) run.note("指端发白、毛细血管再盈延迟：手部缺血", "danger");
        }
        run.artLine = true;
        run.note("有创动脉血压已建立", "ok");
    });
}

}  // namespace orv
