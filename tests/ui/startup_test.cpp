// The shell's start-up steps and the start of a free run.

#include "shell_fixture.h"

#include "storage/keys.h"
#include "storage/store_access.h"

#include <QTest>

using namespace orv;
using namespace orv::ui;
using orv::ui::testing::ShellHarness;

class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    void soundSettingsAreReadAppliedAndWrittenBack_data();
    void soundSettingsAreReadAppliedAndWrittenBack();
    void a11yFlagsBecomePageMarks_data();
    void a11yFlagsBecomePageMarks();
    void themeMarksThePage();
    void dueMistakeCardsAreAnnouncedAfterAMoment();
    void masteryAndSlotRepairsAreLogged();
    void mainLoopRunsFromTheStart();
    void startFreeAnnouncesTheRun_data();
    void startFreeAnnouncesTheRun();
    void startFreeSeedsAndLimitsTheRun();
    void startFreeKeepsThePatient();
    void tutorialResumesAtTheSavedStep();
    void startClearsTheLastRunsMarks();
};

// Members that are missing or of the wrong type keep their defaults: master 0.9, ambient 0.7,
// haptics on, speech off. A record that is damaged or not an object gives all defaults.
void StartupTest::soundSettingsAreReadAppliedAndWrittenBack_data() {
    QTest::addColumn<QString>("stored");  // empty: nothing stored
    QTest::addColumn<double>("master");
    QTest::addColumn<double>("ambient");
    QTest::addColumn<bool>("haptics");
    QTest::addColumn<bool>("tts");
    QTest::newRow("nothing stored") << "" << 0.9 << 0.7 << true << false;
    QTest::newRow("one channel") << R"({"volumes":{"ambient":0.2}})" << 0.9 << 0.2 << true << false;
    QTest::newRow("all members") << R"({"volumes":{"master":0.5,"ambient":0},"haptics":false,"tts":true})"
                                 << 0.5 << 0.0 << false << true;
    QTest::newRow("wrong types keep defaults")
        << R"({"volumes":{"master":"loud"},"haptics":"yes","tts":1})" << 0.9 << 0.7 << true << false;
    QTest::newRow("damaged record") << "{not json" << 0.9 << 0.7 << true << false;
    QTest::newRow("not an object") << "[1,2]" << 0.9 << 0.7 << true << false;
}

void StartupTest::soundSettingsAreReadAppliedAndWrittenBack() {
    QFETCH(QString, stored);
    QFETCH(double, master);
    QFETCH(double, ambient);
    QFETCH(bool, haptics);
    QFETCH(bool, tts);
    ShellHarness h([&](ShellHarness& p) {
        // The record is stored from the setup callback, before the shell reads it at start-up.
        if (!stored.isEmpty()) p.store.set(storage::keys::kSettings, stored.toStdString());
    });
    // Settings are applied exactly once at start-up. The alarm volume is 1.0 in every row.
    QCOMPARE(h.rec.appliedSound.size(), std::size_t(1));
    const SoundSettings& applied = h.rec.appliedSound[0];
    QCOMPARE(applied.volumes.master, master);
    QCOMPARE(applied.volumes.ambient, ambient);
    QCOMPARE(applied.volumes.alarm, 1.0);
    QCOMPARE(applied.haptics, haptics);
    QCOMPARE(applied.tts, tts);
    // The whole record goes back, every member present.
    const Json written = *storage::readJson(h.store, storage::keys::kSettings);
    // The record written back always has all six volume members, whatever was stored. It must also
    // read back equal to what was applied.
    QCOMPARE(written["volumes"].size(), std::size_t(6));
    QCOMPARE(written["volumes"]["master"].get<double>(), master);
    QCOMPARE(written["haptics"].get<bool>(), haptics);
    QCOMPARE(written["tts"].get<bool>(), tts);
    QVERIFY(soundSettingsFromJson(written) == applied);
}

// Both accessibility records can be present. When the display record is present it decides; the
// older record alone contributes only large text. A display scale of 115 turns large text on, and
// 110 does not.
void StartupTest::a11yFlagsBecomePageMarks_data() {
    QTest::addColumn<QString>("older");    // "orv.a11y.v1"
    QTest::addColumn<QString>("display");  // "orv.a11y.v2"
    QTest::addColumn<bool>("large");
    QTest::addColumn<bool>("colorBlind");
    QTest::addColumn<bool>("reduce");
    QTest::newRow("nothing stored") << ""
                                    << "" << false << false << false;
    QTest::newRow("older record only: display defaults decide")
        << R"({"largeText":true,"colorBlind":true,"reduceMotion":true})"
        << "" << true << false << false;
    QTest::newRow("display settings decide")
        << R"({"colorBlind":false})"
        << R"({"colorBlind":true,"reduceMotion":true})" << false << true << true;
    QTest::newRow("scale 115 switches large text on") << ""
                                                      << R"({"scale":115})" << true << false << false;
    QTest::newRow("scale 110 leaves it") << ""
                                         << R"({"scale":110})" << false << false << false;
    QTest::newRow("damaged records") << "{{"
                                     << "nope" << false << false << false;
}

void StartupTest::a11yFlagsBecomePageMarks() {
    QFETCH(QString, older);
    QFETCH(QString, display);
    QFETCH(bool, large);
    QFETCH(bool, colorBlind);
    QFETCH(bool, reduce);
    ShellHarness h([&](ShellHarness& p) {
        if (!older.isEmpty()) p.store.set(storage::keys::kA11yOld, older.toStdString());
        if (!display.isEmpty()) p.store.set(storage::keys::kA11y, display.toStdString());
    });
    const A11yFlags& flags = h.shell().state().a11y;
    QCOMPARE(flags.largeText, large);
    QCOMPARE(flags.colorBlind, colorBlind);
    QCOMPARE(flags.reduceMotion, reduce);
    // Each flag that is on has exactly one matching page mark, and each flag that is off has none.
    QCOMPARE(h.shell().pageMarks().count("a11y-large") == 1, large);
    QCOMPARE(h.shell().pageMarks().count("a11y-colorblind") == 1, colorBlind);
    QCOMPARE(h.shell().pageMarks().count("a11y-reduce") == 1, reduce);
    // On the window, where the style sheet selects on them.
    h.root->show();
    QCOMPARE(h.root->window()->property("a11y-large").toBool(), large);
    QCOMPARE(h.root->window()->property("a11y-reduce").toBool(), reduce);
    // The monitor is told the same.
    bool seenReduce = !reduce, seenColor = !colorBlind;
    MonitorHooks hooks;
    hooks.displayModes = [&](bool r, bool c) {
        seenReduce = r;
        seenColor = c;
    };
    // Installing the hooks calls displayModes at once with the current flags.
    h.shell().setMonitorHooks(std::move(hooks));
    QCOMPARE(seenReduce, reduce);
    QCOMPARE(seenColor, colorBlind);
}

void StartupTest::themeMarksThePage() {
    // Only "night" and "contrast" are kept. Any other stored theme becomes "default" and adds no
    // theme mark.
    for (const char* theme : {"night", "contrast", "default", "sepia"}) {
        ShellHarness h([&](ShellHarness& p) { p.store.set(storage::keys::kTheme, theme); });
        const bool applied = std::string(theme) == "night" || std::string(theme) == "contrast";
        QCOMPARE(h.shell().state().theme, applied ? std::string(theme) : std::string("default"));
        QCOMPARE(h.shell().pageMarks().count(std::string("theme-") + theme) == 1, applied);
    }
}

// The due-cards toast appears at 1800 ms and not at 1799 ms. Without due cards there is no toast
// even after 5 s.
void StartupTest::dueMistakeCardsAreAnnouncedAfterAMoment() {
    ShellHarness h([](ShellHarness& p) { p.rec.dueCards = 4; });
    QVERIFY(!h.shell().state().toast);
    h.advance(1799);
    QVERIFY(!h.shell().state().toast);
    h.advance(1);
    QCOMPARE(h.shell().state().toast->msg,
             std::string("有 4 张错题到期：点顶栏「错题」或首页「复习」开始间隔重复"));
    QCOMPARE(h.shell().state().toast->kind, std::string("warn"));

    ShellHarness none;
    none.advance(5000);
    QVERIFY(none.rec.toasts.empty());
}

// Two mastery repairs and two slots without checksums must each log one line. The slot line goes
// under the "save" category.
void StartupTest::masteryAndSlotRepairsAreLogged() {
    ShellHarness h([](ShellHarness& p) {
        p.rec.masteryFixed = 2;
        // Two slots of an older schema without checksums.
        p.store.set(
            storage::keys::kSaves,
            R"([{"id":"s1","caseId":"VF","data":{"rhythm":"VF"}},{"id":"s2","caseId":"PEA","data":{"rhythm":"PEA"}}])");
    });
    QVERIFY(h.rec.findLog("熟练度与战绩对齐：修正 2 个病例"));
    const LogLine* slotLine = h.rec.findLog("存档格式升级：2/2 档补齐 schema 与校验");
    QVERIFY(slotLine);
    QCOMPARE(slotLine->category, std::string("save"));

    // Nothing to repair: nothing logged.
    ShellHarness clean;
    QVERIFY(clean.rec.logs.empty());
}

// The loop starts with the shell. Each frame requests the next one, and arming the unlock happens
// once at start-up.
void StartupTest::mainLoopRunsFromTheStart() {
    ShellHarness h;
    QVERIFY(h.shell().started());
    QVERIFY(h.frames.frameRequested());
    QCOMPARE(h.rec.count(SoundCue::ArmUnlock), 1);
    // One frame per refresh for the life of the shell.
    for (int i = 0; i < 5; ++i)
        QVERIFY(h.frame());
    QVERIFY(h.frames.frameRequested());
}

// Only the guided start opens a term card. The other starts close every overlay and leave none
// open.
void StartupTest::startFreeAnnouncesTheRun_data() {
    QTest::addColumn<QString>("rhythm");
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("overlay");
    QTest::newRow("guided VF") << "VF"
                               << "guided"
                               << "病例开始：心室颤动 · 引导模式"
                               << "开局：心室颤动 · 引导"
                               << "term";
    QTest::newRow("standard PEA") << "PEA"
                                  << "standard"
                                  << "病例开始：无脉性电活动 · 标准模式"
                                  << "开局：无脉性电活动 · 标准"
                                  << "";
    QTest::newRow("exam VF") << "VF"
                             << "exam"
                             << "病例开始：心室颤动 · 考核模式"
                             << "开局：心室颤动 · 考核"
                             << "";
}

void StartupTest::startFreeAnnouncesTheRun() {
    QFETCH(QString, rhythm);
    QFETCH(QString, difficulty);
    QFETCH(QString, toast);
    QFETCH(QString, logLine);
    QFETCH(QString, overlay);
    ShellHarness h;
    h.shell().openOverlay("settings");
    h.shell().startFree(rhythm.toStdString(), difficulty.toStdString());
    QCOMPARE(h.shell().state().screen, std::string("game"));
    QCOMPARE(QString::fromStdString(h.rec.toasts.back()), toast);
    QCOMPARE(h.shell().state().toast->kind, std::string("ok"));
    const LogLine* line = h.rec.findLog(logLine.toStdString());
    QVERIFY(line);
    QCOMPARE(line->category, std::string("game"));
    QVERIFY(line->context["key"] == Json(rhythm.toStdString()));
    QVERIFY(line->context["difficulty"] == Json(difficulty.toStdString()));
    QVERIFY(line->context["tutorial"] == Json(false));
    // A free run uses the default patient weight of 71.
    QVERIFY(line->context["weight"] == Json(71));
    // Every other overlay is closed; the guided start opens the "vf" term card.
    QCOMPARE(QString::fromStdString(h.shell().overlay()), overlay);
    if (!overlay.isEmpty()) QCOMPARE(h.shell().state().termKey, std::string("vf"));
    QCOMPARE(h.shell().state().guidedVisible, difficulty == "guided");
    QCOMPARE(h.rec.count(SoundCue::Unlock), 1);
    QCOMPARE(h.rec.monitorResets, 1);
}

// An exam run gets a 180 s limit, 200 J and no tutorial guarantee.
void StartupTest::startFreeSeedsAndLimitsTheRun() {
    ShellHarness h;
    h.shell().startFree("VF", "exam");
    QCOMPARE(h.run().examLimit, 180.0);
    QCOMPARE(h.shell().state().scoringProfile, std::string("exam"));
    QCOMPARE(h.run().energy, 200.0);
    QVERIFY(!h.run().tutorialGuarantee);
    // The seed is the low 31 bits of the epoch milliseconds: the same run again.
    CaseRun same("VF", "exam", ShellHarness::kWallStart & 2147483647, 71, false, [] {
        RunOptions o;
        o.age = 67;
        return o;
    }());
    QCOMPARE(h.run().rng.getState(), same.rng.getState());
    QCOMPARE(h.run().hr, same.hr);

    // A standard start afterwards clears the exam limit and switches back to the teaching profile.
    h.shell().startFree("VF", "standard");
    QCOMPARE(h.run().examLimit, 0.0);
    QCOMPARE(h.shell().state().scoringProfile, std::string("teaching"));
}

// A free run keeps the default patient: 71 kg, 67 years, not paediatric.
void StartupTest::startFreeKeepsThePatient() {
    ShellHarness h;
    h.shell().startFree("SVT", "standard");
    QCOMPARE(h.run().weightKg, 71.0);
    QCOMPARE(h.run().age, 67.0);
    QVERIFY(!h.run().pediatric);
    QCOMPARE(h.shell().state().patient.name, std::string("王建国"));
    QCOMPARE(h.shell().state().rhythmKey, std::string("SVT"));
}

// Four steps and a saved index of 2 make the tutorial resume at index 2. Its toast counts from 1,
// so it says step 3. The tutorial start also shows no guided panel and no term card.
void StartupTest::tutorialResumesAtTheSavedStep() {
    ShellHarness h([](ShellHarness& p) {
        p.rec.tutorialSteps = {Json("a"), Json("b"), Json("c"), Json("d")};
        p.store.set(storage::keys::kTutorialPos, R"({"idx":2,"savedAt":1})");
    });
    h.shell().startFree("VF", "guided", true);
    QVERIFY(h.shell().state().tutorial.active);
    QCOMPARE(h.shell().state().tutorial.idx, 2);
    QVERIFY(h.run().tutorialGuarantee);
    QVERIFY(!h.shell().state().guidedVisible);
    const auto& toasts = h.rec.toasts;
    QVERIFY(std::find(toasts.begin(), toasts.end(), "继续教程：第 3 步") != toasts.end());
    QCOMPARE(toasts.back(), std::string("教程开始：跟着左上角提示操作"));
    QVERIFY(h.rec.findLog("开局：心室颤动 · 引导 · 教程"));
    QCOMPARE(h.shell().overlay(), std::string());  // no term card in the tutorial

    // A saved position past the end is capped at the last step; a bad one is 0.
    for (const auto& [stored, idx] : std::vector<std::pair<std::string, int>>{
             {R"({"idx":9})", 3}, {R"({"idx":-1})", 0}, {R"({"idx":"2"})", 0}, {"garbage", 0}}) {
        ShellHarness g([&](ShellHarness& p) {
            p.rec.tutorialSteps = {Json("a"), Json("b"), Json("c"), Json("d")};
            p.store.set(storage::keys::kTutorialPos, stored);
        });
        g.shell().startFree("VF", "guided", true);
        QCOMPARE(g.shell().state().tutorial.idx, idx);
    }
}

// Starting again must clear the previous result's recorded flag and last log line, and begin the
// run at t = 0 with no outcome.
void StartupTest::startClearsTheLastRunsMarks() {
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.runFrames(5);
    h.run().finish("death", "放弃抢救");
    h.frame();
    QVERIFY(h.shell().state().resultRecorded);
    h.shell().startFree("VF", "standard");
    QVERIFY(!h.shell().state().resultRecorded);
    QVERIFY(h.shell().state().lastLogLine.empty());
    QCOMPARE(h.run().t, 0.0);
    QVERIFY(!h.run().outcome);
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
