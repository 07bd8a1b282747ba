// Starting a catalogue case from the shell: the drawn patient, the run, the
// toast and log line, the guided steps, and "再来一局" with a new patient.

#include "screen_probe.h"

#include "content/case_catalogue.h"

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::testing;

namespace {

// Turns a catalogue number, counted from 1, into the builtin list's index, so case 1 is element 0.
const content::CaseDef& builtin(int no) {
    return content::builtinCases()[static_cast<size_t>(no - 1)];
}

// Patients drawn in turn: 张明, 58 y, 73 kg, 女 for case 1; then 孙建国, 45 y, 60 kg, 男.
void twoPatients(ShellHarness& h) {
    // Passed as the harness's setup callback, so the fixed sequence is in place before the shell
    // starts and before either patient is drawn.
    h.random =
        std::make_unique<SequenceRandomSource>(std::vector<double>{0.5, 0.0, 0.95, 0.7, 0.0, 0.99, 0.0, 0.2});
}

}  // namespace

class StartCaseTest : public QObject {
    Q_OBJECT

  private slots:
    void startsTheCaseWithADrawnPatient();
    void examAndPaediatricStarts();
    void guidedStepsFollowTheCase();
    void recentTotalsSetTheSpeedFactor();
    void againStartsTheSameCaseWithANewPatient();
    void anUnknownRhythmLeavesTheRunAlone();
};

// The settings overlay is opened first to show that starting a case replaces it.
void StartCaseTest::startsTheCaseWithADrawnPatient() {
    ShellHarness h(twoPatients);
    h.shell().openOverlay("settings");
    h.shell().startCase(builtin(1), "standard");

    const PatientInfo& p = h.shell().state().patient;
    QCOMPARE(p.name, std::string("张明"));
    QCOMPARE(p.age, 58);
    QCOMPARE(p.weight, 73);
    QCOMPARE(p.sex, std::string("女"));

    QCOMPARE(h.shell().state().screen, std::string("game"));
    QVERIFY(h.shell().state().selectedCase);
    QCOMPARE(h.shell().state().selectedCase->id, std::string("vf-witnessed"));
    QCOMPARE(h.shell().state().rhythmKey, std::string("VF"));
    QCOMPARE(h.run().caseId, std::string("vf-witnessed"));
    QCOMPARE(h.run().weightKg, 73.0);
    QCOMPARE(h.run().age, 58.0);
    // An adult case gets 200 J. The standard difficulty sets no exam time limit.
    QCOMPARE(h.run().energy, 200.0);
    QCOMPARE(h.run().examLimit, 0.0);
    QCOMPARE(h.run().eventQueue.size(), size_t(2));
    QCOMPARE(h.shell().state().scoringProfile, std::string("teaching"));
    QVERIFY(!h.shell().state().guidedVisible);

    QCOMPARE(h.rec.toasts.back(), std::string("病例 1：目击倒地：心室颤动"));
    QCOMPARE(h.shell().state().toast->kind, std::string("ok"));
    const LogLine* line = h.rec.findLog("开局：1. 目击倒地：心室颤动 · 标准");
    QVERIFY(line);
    QCOMPARE(line->level, std::string("info"));
    QCOMPARE(line->category, std::string("game"));
    // The context is compared as a whole, so cause must be present as null even when the case has
    // none.
    QVERIFY(
        line->context ==
        Json::parse(
            R"({"caseId":"vf-witnessed","rhythm":"VF","difficulty":"standard","cause":null,"weight":73})"));
    // The settings overlay gave way to the ROSC term card.
    QCOMPARE(h.shell().overlay(), std::string("term"));
    QCOMPARE(h.shell().state().termKey, std::string("rosc"));
    QCOMPARE(h.rec.count(SoundCue::Unlock), 1);
    QCOMPARE(h.rec.monitorResets, 1);
}

// Case 31 in exam mode gets a 180 s limit and a paediatric 50 J in the field. Case 8 in guided
// mode shows the guided panel, and its log context carries the cause key.
void StartCaseTest::examAndPaediatricStarts() {
    ShellHarness h;
    h.shell().startCase(builtin(31), "exam");
    QCOMPARE(h.run().examLimit, 180.0);
    QCOMPARE(h.shell().state().scoringProfile, std::string("exam"));
    QCOMPARE(h.shell().state().difficulty, std::string("exam"));
    QCOMPARE(h.run().energy, 50.0);
    QCOMPARE(h.shell().state().energy, 50.0);
    QVERIFY(h.run().pediatric);
    QCOMPARE(h.run().scene, std::string("field"));
    const LogLine* line = h.rec.findLog("开局：31. 儿童心室颤动（8 岁） · 考核");
    QVERIFY(line);
    QVERIFY(line->context["cause"].is_null());

    h.shell().startCase(builtin(8), "guided");
    QVERIFY(h.shell().state().guidedVisible);
    QCOMPARE(h.run().energy, 200.0);
    QVERIFY(h.rec.findLog("开局：8. PEA：张力性气胸 · 引导")->context["cause"] == Json("tensionPneumo"));
}

void StartCaseTest::guidedStepsFollowTheCase() {
    auto asked = std::make_shared<std::vector<std::string>>();
    // The guidedSteps service is replaced by one that records each case id it is asked for and
    // returns the case's chief text as the only step.
    ShellHarness h([asked](ShellHarness& self) {
        self.customize = [asked](ShellServices& s) {
            s.guidedSteps = [asked](const content::CaseDef& c) {
                asked->push_back(c.id);
                return std::vector<Json>{Json(c.chief)};
            };
        };
    });
    h.shell().startCase(builtin(22), "demo");
    QVERIFY(h.shell().state().guidedVisible);
    QVERIFY(h.shell().state().guidedSteps == std::vector<Json>{Json(builtin(22).chief)});
    h.shell().showScreen("pick");  // a free run has no selected case
    h.shell().startFree("SVT", "guided");
    // A free run is asked for under a synthesised id made from "custom-" and the rhythm key. Its
    // guided step is that synthesised case's chief text, returned through the fake.
    QCOMPARE(*asked, (std::vector<std::string>{"stemi", "custom-SVT"}));
    QVERIFY(h.shell().state().guidedSteps ==
            std::vector<Json>{Json("自定义推演：室上性心动过速。有脉快心律：同步电复律或药物")});
}

// Twelve history lines are pushed: the first ten total 90 and the last two total 0. The expected
// factor of 1.35 holds only if just ten lines are read and the two zeros are left out.
void StartCaseTest::recentTotalsSetTheSpeedFactor() {
    auto progress = std::make_shared<FakeProgress>();
    for (int i = 0; i < 12; ++i) {
        HistoryLine line;
        line.total = i < 10 ? 90 : 0;  // only the ten newest count
        progress->history.push_back(line);
    }
    ShellHarness h([progress](ShellHarness& self) {
        self.customize = [progress](ShellServices& s) { s.progress = progress; };
    });
    h.shell().startCase(builtin(1), "standard");
    QCOMPARE(h.run().autoMul, 1.35);
}

void StartCaseTest::againStartsTheSameCaseWithANewPatient() {
    ShellHarness h(twoPatients);
    h.root->show();
    h.shell().startCase(builtin(1), "expert");
    // The term card opened by the start is closed so the result screen can be reached.
    h.shell().closeAllOverlays();
    const std::shared_ptr<CaseRun> first = h.shell().runHandle();
    h.run().finish("death", "脑死亡不可逆");
    h.frame();
    QCOMPARE(currentPage(h), QStringLiteral("resultScreen"));

    // The button names the difficulty of the finished run. Pressing it starts a new run of the
    // same case and difficulty with the next drawn patient.
    QAbstractButton* again = button(h, "result", "againBtn");
    QCOMPARE(again->text(), QStringLiteral("再来一局（专家）"));
    QVERIFY(press(again));
    QCOMPARE(h.shell().state().screen, std::string("game"));
    QVERIFY(h.shell().runHandle() != first);
    QCOMPARE(h.run().caseId, std::string("vf-witnessed"));
    QCOMPARE(h.run().difficulty, std::string("expert"));
    QCOMPARE(h.shell().state().patient.name, std::string("孙建国"));
    QCOMPARE(h.shell().state().patient.weight, 60);
    QCOMPARE(h.run().weightKg, 60.0);
    QCOMPARE(h.rec.toasts.back(), std::string("病例 1：目击倒地：心室颤动"));
}

// A case whose rhythm is unknown must not start: the run and patient stay as they were, no case is
// left selected, and a warn toast names the case and the rhythm.
void StartCaseTest::anUnknownRhythmLeavesTheRunAlone() {
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    const std::shared_ptr<CaseRun> before = h.shell().runHandle();
    const PatientInfo patientBefore = h.shell().state().patient;
    content::CaseDef damaged = builtin(5);
    damaged.rhythm = "Wobble";
    h.shell().startCase(damaged, "standard");
    QVERIFY(h.shell().runHandle() == before);
    QCOMPARE(h.shell().state().patient.name, patientBefore.name);
    QVERIFY(!h.shell().state().selectedCase);
    QCOMPARE(h.rec.toasts.back(), std::string("病例「透析间期高钾致室颤」的心律 Wobble 无法识别，未能开始"));
    QCOMPARE(h.shell().state().toast->kind, std::string("warn"));

    // An unknown difficulty is refused the same way, with a toast that names the difficulty.
    h.shell().startCase(builtin(5), "legendary");
    QVERIFY(h.shell().runHandle() == before);
    QVERIFY(!h.shell().state().selectedCase);
    QCOMPARE(h.rec.toasts.back(), std::string("难度 legendary 无法识别，病例「透析间期高钾致室颤」未能开始"));
}

QTEST_MAIN(StartCaseTest)
#include "start_case_test.moc"
