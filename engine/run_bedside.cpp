/*
 * Runs bedside actions that each take the single busy slot of a CaseRun: an ultrasound exam, two
 * gut decontamination steps and the DSA room. Each action checks its gates, then hands startBusy a
 * duration and a callback. tickBusy runs that callback later, and it writes the result into the
 * run and its notes. Ultrasound returns the first finding row for the exam whose condition the run
 * shows. Lavage and charcoal share one routine, driven by a constant row that names, through a
 * member pointer, the flag to set.
 */
#include "engine/case_run.h"

#include "content/procedures.h"

namespace orv {

namespace {

// What the probe sees is the condition itself, whether or not it was treated.
bool visible(const CaseRun& run, content::ScanCondition when) {
    switch (when) {
        case content::ScanCondition::Tamponade:
            return run.hasTamponadeCondition();
        case content::ScanCondition::Hypovolemia:
            // Hypovolemia is keyed on the case cause string alone, not on blood pressure or on the
            // bleed state.
            return run.cause == "hypovolemia";
        case content::ScanCondition::HeartFailure:
            // Compared against baseRhythm rather than rhythm, so the finding follows the starting
            // condition.
            return run.baseRhythm == "HeartFail";
        case content::ScanCondition::Infarction:
            return run.baseRhythm == "MI";
        case content::ScanCondition::TensionPneumo:
            // A cvcPneumo flag shows on this exam just as a case-defined pneumothorax does.
            return run.hasPneumoCondition() || run.cvcPneumo;
        case content::ScanCondition::Otherwise:
            return true;
    }
    // Reached only if when holds a value outside the listed enumerators; it is treated like
    // Otherwise.
    return true;
}

// Row order in the table sets priority, so the first visible row of this exam wins; last holds the
// exam's latest row as the fallback.
const content::UltrasoundFinding& findingFor(const CaseRun& run, std::string_view exam) {
    const content::UltrasoundFinding* last = nullptr;
    for (const content::UltrasoundFinding& f : content::ultrasoundFindings()) {
        if (f.exam != exam) continue;
        // Example: for an exam with rows Tamponade then Otherwise, on a run without tamponade, the
        // first row is skipped and the Otherwise row is returned, since it is always visible.
        if (visible(run, f.when)) return f;
        last = &f;
    }
    return *last;  // every exam ends with an Otherwise row
}

// One row per gut decontamination step: the busy kind and label, the duration in seconds, three
// note texts, the CaseRun flag to set, and whether finishing also counts as the antidote.
struct Decontamination {
    const char* kind;
    const char* label;
    double durSec;
    const char* tooLate;
    const char* unprotectedAirway;
    const char* done;
    // Pointer to a bool member, applied to the run that is passed to the callback.
    bool CaseRun::*flag;
    bool isAntidote;
};

constexpr Decontamination kLavage{"lavage",
                                  "洗胃",
                                  6,
                                  "超过 1 小时（游戏 60 秒），洗胃收益很低且增加误吸风险",
                                  "意识不清未插管时洗胃易误吸，先保护气道",
                                  "洗胃完成，清除胃内残留毒物",
                                  &CaseRun::lavageDone,
                                  false};
constexpr Decontamination kCharcoal{"charcoal",
                                    "活性炭",
                                    3,
                                    "超过 1 小时，活性炭吸附收益很低",
                                    "意识不清先插管，避免误吸",
                                    "活性炭 1 g/kg 经胃管注入",
                                    &CaseRun::charcoalDone,
                                    true};

// Emptying the gut only pays within the first hour and needs a protected
// airway; both gates answer before the busy slot is looked at.
void decontaminate(CaseRun& run, const Decontamination& d) {
    // Past t = 60 the step is refused with a warning toast and nothing starts.
    if (run.t > 60) return run.toast(d.tooLate, "warn");
    if (!run.intubated) return run.toast(d.unprotectedAirway, "warn");
    // A busy bedside makes the call a silent no-op, unlike the two gates above, which toast.
    if (run.busy) return;
    // d is captured by reference and used later from tickBusy, so it must outlive the action; the
    // namespace-scope constants kLavage and kCharcoal do.
    run.startBusy(d.kind, d.label, d.durSec, [&d](CaseRun& r) {
        r.*d.flag = true;
        if (d.isAntidote) r.antidoteGiven = true;  // handles the cause "toxins"
        r.note(d.done, "ok");
    });
}

}  // namespace

// There is no exam-specific gate, and the finding is chosen at completion, so it reflects the run
// state at the end of the 4-second scan.
void CaseRun::ultrasound(const std::string& exam) {
    if (busy) return;
    const content::UltrasoundExam& e = content::ultrasoundExam(exam);
    startBusy("us", "床旁超声", 4, [&e](CaseRun& run) {
        const content::UltrasoundFinding& f = findingFor(run, e.key);
        run.usFindings.push_back(std::string(e.label) + "：" + std::string(f.finding));
        run.note(std::string(f.finding) + " —— " + std::string(f.hint), "info");
    });
}

void CaseRun::gastricLavage() {
    decontaminate(*this, kLavage);
}

void CaseRun::activatedCharcoal() {
    decontaminate(*this, kCharcoal);
}

// Gates run in order: scene capability, busy slot, then base rhythm. An MI case gets reperfusion
// whatever its pressure; any other case needs a pulse and sbp of at least 90.
void CaseRun::dsaRoom() {
    if (!caps.dsa) {
        toast(std::string(sceneLabel()) + "无 DSA，需转运至导管室", "warn");
        return;
    }
    if (busy) return;
    if (baseRhythm == "MI") {
        // Logged when requested, before the 6-second action completes.
        note("DSA：启动介入再灌注", "info");
        // Reperfusion ends the run with ROSC whatever the rhythm has become meanwhile.
        startBusy("dsa", "DSA 导管室 · 介入再灌注", 6, [](CaseRun& run) {
            run.note("介入完成，责任血管再通", "ok");
            run.miTreated = true;
            run.finish("rosc", "介入再灌注成功");
        });
        return;
    }
    // Example: sbp 85 with a pulse is refused, while sbp 90 goes on to a diagnostic run that
    // changes no state.
    if (!hasPulse() || sbp < 90) {
        toast("血流动力学不稳定，不具备 DSA 条件", "warn");
        return;
    }
    startBusy("dsa", "DSA 导管室 · 造影", 6,
              [](CaseRun& run) { run.note("造影未见明确栓塞／狭窄", "info"); });
}

}  // namespace orv
