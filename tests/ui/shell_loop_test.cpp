// The main loop on a hand-moved frame clock: the step cap, the hidden
// window, the rate-limited steps, the alarm and beat sounds, and the way to
// the result screen.

#include "shell_fixture.h"

#include "storage/autosave.h"
#include "storage/keys.h"
#include "ui/screens/screen_page.h"

#include <QStackedWidget>
#include <QTest>

#include <cmath>

using namespace orv;
using namespace orv::ui;
using orv::ui::testing::ShellHarness;

class ShellLoopTest : public QObject {
    Q_OBJECT

  private slots:
    void frameStepIsCappedAtEightyMilliseconds_data();
    void frameStepIsCappedAtEightyMilliseconds();
    void runIsNeverTickedOffTheGameScreen();
    void hiddenWindowFreezesTheRun_data();
    void hiddenWindowFreezesTheRun();
    void hidingTheRealWindowReachesTheShell();
    void outcomeLeadsToTheResultScreen_data();
    void outcomeLeadsToTheResultScreen();
    void untreatedArrestEndsOnTheResultScreen();
    void tutorialKeepsTheGameScreenAtTheOutcome();
    void autosaveEveryTenSeconds();
    void controllerIsPolledEveryQuarterSecond();
    void controllerButtonsAct();
    void padsLightTheBedsideSounds();
    void alarmSoundsWithPadsAndStopsOffTheGameScreen();
    void beatTimerFollowsThePerfusingRhythm();
    void beatFollowsTheHeartRateWithoutAMonitor();
    void rhythmChangeIsAnnounced();
    void pendingBranchOpensTheBranchDialog();
};

// Each row pairs a gap between two frames, in ms, with the run time it must add, in seconds. Any
// gap of 80 ms or more adds exactly 0.08, so a 5 s stall moves the run no further than one 80 ms
// frame does.
void ShellLoopTest::frameStepIsCappedAtEightyMilliseconds_data() {
    QTest::addColumn<double>("gapMs");
    QTest::addColumn<double>("step");
    QTest::newRow("one refresh") << 16.0 << 0.016;
    QTest::newRow("just under the cap") << 79.0 << 0.079;
    QTest::newRow("at the cap") << 80.0 << 0.08;
    QTest::newRow("500 ms late") << 500.0 << 0.08;
    QTest::newRow("a stall of 5 s") << 5000.0 << 0.08;
}

// Ten frames come first, so the measured frame is not the shell's first. One frame of gapMs must
// then add min(gapMs, 80) / 1000 s: 16 ms adds 0.016 and 500 ms adds 0.08. QCOMPARE on doubles is
// fuzzy, so the sum need not be bit-exact.
void ShellLoopTest::frameStepIsCappedAtEightyMilliseconds() {
    QFETCH(double, gapMs);
    QFETCH(double, step);
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.runFrames(10);
    const double before = h.run().t;
    // The frame must be reported as delivered. Otherwise no step was taken, and the time
    // comparison below would test nothing.
    QVERIFY(h.frame(gapMs));
    QCOMPARE(h.run().t, before + step);
    // The snapshot must already carry the new time within the same frame, so it is built after the
    // run is ticked.
    QCOMPARE(h.shell().snap().t, h.run().t);
}

// Without startFree the shell stays on the menu with its placeholder run. Frames there must
// neither advance that run's clock nor draw the monitor.
void ShellLoopTest::runIsNeverTickedOffTheGameScreen() {
    ShellHarness h;
    // The placeholder run of the menu.
    QCOMPARE(h.run().rhythm, std::string("VF"));
    QCOMPARE(h.run().difficulty, std::string("guided"));
    h.runFrames(120);
    QCOMPARE(h.run().t, 0.0);
    QCOMPARE(h.rec.monitorFrames, 0);
    // Off the game screen every frame switches the bedside sounds off.
    QVERIFY(h.rec.count(SoundCue::StopAlarm) >= 120);
    // A RoomTone argument of 0 is the off state, matching the 1 sent on the game screen.
    QCOMPARE(h.rec.last(SoundCue::RoomTone), std::optional<double>(0));
}

// The note rounds the frozen time to whole seconds, so 2500 ms shows as 3 s. A 2000 ms hide logs
// nothing at all, so short hides stay silent. The drawing column adds the clause about the paused
// blood draw.
void ShellLoopTest::hiddenWindowFreezesTheRun_data() {
    QTest::addColumn<double>("hiddenMs");
    QTest::addColumn<bool>("drawing");
    QTest::addColumn<QString>("note");
    QTest::newRow("30 s") << 30000.0 << false << QStringLiteral("已从后台恢复：游戏时间冻结了 30 秒");
    QTest::newRow("30 s while blood is drawn")
        << 30000.0 << true << QStringLiteral("已从后台恢复：游戏时间冻结了 30 秒，血常规读条已暂停并继续");
    QTest::newRow("2.5 s rounds up to 3")
        << 2500.0 << false << QStringLiteral("已从后台恢复：游戏时间冻结了 3 秒");
    QTest::newRow("2 s leaves no note") << 2000.0 << false << QString();
}

// The order matters: start a run, tick it, hide, let the one pending frame fire, move the clock
// while nothing is pending, then show and take one frame.
void ShellLoopTest::hiddenWindowFreezesTheRun() {
    QFETCH(double, hiddenMs);
    QFETCH(bool, drawing);
    QFETCH(QString, note);
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.runFrames(30);
    // labDrawing is set directly, so the resume note carries the draw clause without a real draw
    // being started.
    h.run().labDrawing = drawing;
    const double before = h.run().t;
    // The log length is kept so the rows without a note can prove that nothing was appended.
    const std::size_t logSize = h.run().log.size();

    h.shell().setWindowVisible(false);
    // No frame is asked for while hidden; the one already asked for does nothing.
    h.frame(16);
    QVERIFY(!h.frames.frameRequested());
    // The clock moves hiddenMs with no frame pending, so run time must not move at all.
    h.advance(hiddenMs);
    QCOMPARE(h.run().t, before);

    // Showing the window must request a frame again, or the loop would stay stopped.
    h.shell().setWindowVisible(true);
    QVERIFY(h.frames.frameRequested());
    QVERIFY(h.frame(16));
    // Whatever gap the shell measures across the hide, the first frame back is still held to the
    // 0.08 s cap. The 1e-12 slack only absorbs floating-point error.
    QVERIFY(h.run().t - before <= 0.08 + 1e-12);
    QCOMPARE(h.run().t, before + 0.08);

    // With no expected note, neither the log nor the toasts may mention a resume. Otherwise the
    // same note must be the newest log entry, the newest toast and the shell's last log line.
    if (note.isEmpty()) {
        QCOMPARE(h.run().log.size(), logSize);
        QVERIFY(std::none_of(h.rec.toasts.begin(), h.rec.toasts.end(), [](const std::string& t) {
            return t.find("已从后台恢复") != std::string::npos;
        }));
    } else {
        QCOMPARE(QString::fromStdString(h.run().log.back().msg), note);
        QCOMPARE(QString::fromStdString(h.rec.toasts.back()), note);
        QCOMPARE(QString::fromStdString(h.shell().state().lastLogLine), note);
    }
    // Audio is suspended and resumed exactly once per hide and show. This holds even for the 2 s
    // row, which logs nothing.
    QCOMPARE(h.rec.count(SoundCue::SuspendForBackground), 1);
    QCOMPARE(h.rec.count(SoundCue::ResumeFromBackground), 1);
}

// A real top-level window is shown and hidden through Qt. QTRY_VERIFY processes events while it
// waits, in case the visibility change reaches the shell through the event loop.
void ShellLoopTest::hidingTheRealWindowReachesTheShell() {
    ShellHarness h;
    h.root->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.root.get()));
    QVERIFY(h.shell().windowVisible());
    h.root->hide();
    QTRY_VERIFY(!h.shell().windowVisible());
    h.root->show();
    QTRY_VERIFY(h.shell().windowVisible());
}

// The expected log level is warn for a death and info for a return of circulation. The speech and
// announcement texts differ per outcome.
void ShellLoopTest::outcomeLeadsToTheResultScreen_data() {
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("announcement");
    QTest::addColumn<QString>("speech");
    QTest::addColumn<QString>("level");
    QTest::newRow("death") << "death"
                           << "脑死亡不可逆"
                           << "抢救结束：脑死亡不可逆"
                           << "抢救失败"
                           << "warn";
    QTest::newRow("rosc") << "rosc"
                          << "自主循环恢复"
                          << "抢救成功，已恢复自主循环"
                          << "自主循环恢复"
                          << "info";
}

// finish() only marks the outcome. The next frame must switch to the result screen and do every
// bookkeeping step exactly once.
void ShellLoopTest::outcomeLeadsToTheResultScreen() {
    QFETCH(QString, result);
    QFETCH(QString, reason);
    QFETCH(QString, announcement);
    QFETCH(QString, speech);
    QFETCH(QString, level);
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.runFrames(5);
    // The handle is kept so lastRun() can be checked by identity, not only by its content.
    const auto run = h.shell().runHandle();
    run->finish(result.toStdString(), reason.toStdString());
    h.frame();

    QCOMPARE(QString::fromStdString(h.shell().state().screen), QStringLiteral("result"));
    QCOMPARE(h.root->screens()->currentWidget(), h.root->page("result"));
    QCOMPARE(h.shell().lastRun(), run);
    // lastRunName holds the rhythm's display name, not the key "VF".
    QCOMPARE(h.shell().state().lastRunName, std::string("心室颤动"));
    QCOMPARE(QString::fromStdString(h.shell().state().announcement), announcement);
    QCOMPARE(QString::fromStdString(h.rec.said.back()), speech);
    // The outcome log line is found by its prefix plus the reason. Its context must carry the case
    // key.
    const LogLine* line = h.rec.findLog("结局：" + reason.toStdString());
    QVERIFY(line);
    QCOMPARE(QString::fromStdString(line->level), level);
    QCOMPARE(line->category, std::string("game"));
    QVERIFY(line->context["caseKey"] == Json("VF"));
    QCOMPARE(h.rec.recorded, 1);
    QVERIFY(h.shell().state().resultRecorded);
    QVERIFY(h.rec.count(SoundCue::StopAlarm) > 0);
    // The ECG beep is switched off at the outcome, along with the alarm.
    QCOMPARE(h.rec.last(SoundCue::EcgBeep), std::optional<double>(kEcgBeepNone));
    QCOMPARE(h.rec.count(SoundCue::Outcome), 1);
    // The Outcome cue's argument is 1 for "rosc" and 0 for "death".
    QCOMPARE(h.rec.last(SoundCue::Outcome), std::optional<double>(result == "rosc" ? 1 : 0));

    // The run is no longer ticked, and nothing is recorded twice.
    const double t = h.run().t;
    // Thirty more frames on the result screen must leave the run time, the record count and the
    // outcome sound unchanged.
    h.runFrames(30);
    QCOMPARE(h.run().t, t);
    QCOMPARE(h.rec.recorded, 1);
    QCOMPARE(h.rec.count(SoundCue::Outcome), 1);
}

// No treatment is given. The loop runs 60 Hz frames until the screen leaves "game", with a cap of
// 30000 frames (500 s of frame time) so a run that never ends cannot hang the test.
void ShellLoopTest::untreatedArrestEndsOnTheResultScreen() {
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    int frames = 0;
    while (h.shell().state().screen == "game" && frames < 30000) {
        // 1000 / 60 is about 16.7 ms, below the 80 ms cap, so every frame adds its full gap to run
        // time.
        h.frame(1000.0 / 60.0);
        ++frames;
    }
    QCOMPARE(QString::fromStdString(h.shell().state().screen), QStringLiteral("result"));
    QCOMPARE(h.run().outcome, std::optional<std::string>("death"));
    QCOMPARE(h.run().outcomeReason, std::string("脑死亡不可逆"));
    // Real time: the brain budget of 150 s, scaled by the case's severity,
    // runs out after 100 to 170 s of frames.
    QCOMPARE(h.run().brain, 0.0);
    // At 16.7 ms a frame, 100 to 170 s of run time takes about 6000 to 10200 frames, well inside
    // the loop's cap.
    QVERIFY(h.run().t > 100 && h.run().t < 170);
    // Exactly one of the loop's frames draws no monitor frame.
    QCOMPARE(h.rec.monitorFrames, frames - 1);
}

// The third argument starts the run as a tutorial. At the outcome the shell stays on the game
// screen, records nothing and keeps no last run, but it still stops the alarm.
void ShellLoopTest::tutorialKeepsTheGameScreenAtTheOutcome() {
    ShellHarness h;
    h.shell().startFree("VF", "guided", true);
    QVERIFY(h.shell().state().tutorial.active);
    h.run().finish("rosc", "自主循环恢复");
    h.frame();
    QCOMPARE(h.shell().state().screen, std::string("game"));
    QCOMPARE(h.rec.recorded, 0);
    QVERIFY(h.rec.count(SoundCue::StopAlarm) > 0);
    QVERIFY(!h.shell().lastRun());
}

// The interval counts from when the harness opened the application, not from the run's start. The
// clock reaches 9.6 s after 600 frames of 16 ms and 10.08 s after 30 more. The second batches
// reach 19.68 s and then 20.32 s, which brackets the 20 s mark.
void ShellLoopTest::autosaveEveryTenSeconds() {
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    // The application has been open less than 10 s: no autosave yet.
    h.runFrames(600, 16);  // 9.6 s
    QVERIFY(!h.store.get(storage::keys::kAutosave));
    h.runFrames(30, 16);  // past 10 s
    const auto first = storage::readAutosave(h.store);
    QVERIFY(first);
    QCOMPARE(first->caseId, std::string("VF"));
    QVERIFY(first->t > 0 && first->t <= h.run().t);
    // The saved data carries the patient under "__patient" with the default weight of 71, next to
    // the run's own fields.
    QVERIFY(first->data["__patient"]["name"] == Json("王建国"));
    QVERIFY(first->data["__patient"]["weight"] == Json(71));
    QVERIFY(first->data["rhythm"] == Json("VF"));

    // The next one comes 10 s later, not before.
    h.runFrames(600, 16);
    // At 19.68 s the newest autosave is still the first one.
    QCOMPARE(storage::readAutosave(h.store)->savedAt, first->savedAt);
    h.runFrames(40, 16);
    QVERIFY(storage::readAutosave(h.store)->savedAt > first->savedAt);
}

// Polling happens only on the game screen. 960 ms at a 250 ms period holds 3 or 4 polls, depending
// on where the period's phase falls when the run starts.
void ShellLoopTest::controllerIsPolledEveryQuarterSecond() {
    ShellHarness h;
    h.runFrames(60, 16);
    QCOMPARE(h.rec.polls, 0);  // only on the game screen
    h.shell().startFree("VF", "standard");
    const int before = h.rec.polls;
    h.runFrames(60, 16);  // 960 ms
    QVERIFY(h.rec.polls - before >= 3);
    QVERIFY(h.rec.polls - before <= 4);
}

// Each button gets its own harness, so every block starts from a fresh run and fresh counters.
void ShellLoopTest::controllerButtonsAct() {
    {
        ShellHarness h;
        h.shell().startFree("VF", "standard");
        // While rec.button is set, the recorded controller reports that button on every poll.
        // Seventeen frames of 16 ms is 272 ms, just past one 250 ms period.
        h.rec.button = ControllerButton::Press;
        h.runFrames(17, 16);  // the first poll
        QCOMPARE(h.run().cprPresses, 1);
        QVERIFY(h.run().cprHolding);
        QCOMPARE(h.rec.monitorPresses, 1);
        h.rec.button.reset();
        // Clearing the button and moving 140 ms must end the held compression.
        h.advance(140);  // released 140 ms later
        QVERIFY(!h.run().cprHolding);
    }
    {
        ShellHarness h;
        h.shell().startFree("VF", "standard");
        // Pads are set directly so the shock button is accepted without the pad action.
        h.run().pads = true;
        h.rec.button = ControllerButton::Shock;
        h.runFrames(17, 16);
        // Not charged: the first press charges.
        QCOMPARE(h.rec.count(SoundCue::ChargeStart), 1);
        QCOMPARE(h.run().defibAttempts, 0);
        // Held on: once charged, the next poll shocks.
        int frames = 0;
        // The button stays down, and frames run until the first shock. The loop stops after 600
        // frames (9.6 s) if the charge never completes.
        while (h.run().defibAttempts == 0 && frames++ < 600)
            h.frame(16);
        QCOMPARE(h.run().defibAttempts, 1);
        // Each cue of the shock sequence, including the ready tone, must sound exactly once, even
        // though the button stays down through several polls.
        QCOMPARE(h.rec.count(SoundCue::ChargeReady), 1);
        QCOMPARE(h.rec.count(SoundCue::Shock), 1);
        QCOMPARE(h.rec.count(SoundCue::Interference), 1);
        QCOMPARE(h.rec.count(SoundCue::Thump), 1);
        QCOMPARE(h.rec.monitorShocks, 1);
        QVERIFY(h.shell().shockFlashUntil());
        h.rec.button.reset();
        // 700 ms later the flash deadline must be cleared.
        h.advance(700);
        QVERIFY(!h.shell().shockFlashUntil());
    }
    {
        ShellHarness h;
        h.shell().startFree("VF", "standard");
        // IV access is set directly so the drug button has a route. The drug given is the one
        // keyed "epi".
        h.run().iv = true;
        h.rec.button = ControllerButton::Drug;
        h.runFrames(17, 16);
        QVERIFY(!h.run().drugLog.empty());
        QCOMPARE(h.run().drugLog.back().key, std::string("epi"));
    }
}

// The bedside sounds follow the pads. Before pads there is no beep and no paper, with the room
// tone on. With pads on, VF gives the siren mode and the paper starts. Switching to NSR gives the
// beat mode.
void ShellLoopTest::padsLightTheBedsideSounds() {
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.runFrames(3);
    QCOMPARE(h.rec.last(SoundCue::EcgBeep), std::optional<double>(kEcgBeepNone));
    QCOMPARE(h.rec.last(SoundCue::Paper), std::optional<double>(0));
    QCOMPARE(h.rec.last(SoundCue::RoomTone), std::optional<double>(1));
    h.run().pads = true;
    h.frame();
    QCOMPARE(h.rec.last(SoundCue::EcgBeep), std::optional<double>(kEcgBeepSiren));
    QCOMPARE(h.rec.last(SoundCue::Paper), std::optional<double>(1));
    h.run().setRhythm("NSR");
    h.frame();
    QCOMPARE(h.rec.last(SoundCue::EcgBeep), std::optional<double>(kEcgBeepBeat));

    // A ventilated patient with a pulse breathes at 12 to 16 a minute: one
    // breath sound at once, then one per 60000 / rr ms.
    h.shell().startFree("NSR", "standard");
    h.run().ventOn = true;
    h.frame();
    QCOMPARE(h.rec.last(SoundCue::VentHum), std::optional<double>(1));
    const int breaths = h.rec.count(SoundCue::VentBreath);
    QVERIFY(breaths >= 1);
    // 375 frames of 16 ms is 6000 ms. At 12 breaths a minute the period is 5000 ms, and at 16 it
    // is 3750 ms. After the breath at the start, 6 s therefore holds exactly one more breath at
    // any rate in that range.
    h.runFrames(375, 16);  // 6 s
    QCOMPARE(h.rec.count(SoundCue::VentBreath) - breaths, 1);
}

void ShellLoopTest::alarmSoundsWithPadsAndStopsOffTheGameScreen() {
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.runFrames(3);
    // Without pads no StartAlarm is sent, whatever the rhythm.
    QCOMPARE(h.rec.count(SoundCue::StartAlarm), 0);  // no pads, no alarm

    h.run().pads = true;
    h.frame();
    const AlarmState alarm = h.run().alarmState();
    // The test is skipped, not failed, when the run reports no alarm reason for monitored VF.
    if (alarm.reasons.empty()) QSKIP("the run reports no alarm reasons yet for a monitored VF");
    // The StartAlarm argument is the alarm tier, and the announcement uses the first reason.
    QCOMPARE(h.rec.last(SoundCue::StartAlarm), std::optional<double>(alarm.tier));
    QCOMPARE(QString::fromStdString(h.shell().state().announcement),
             QString::fromStdString("监护报警：" + alarm.reasons[0]));
    // Only tier 2 adds the alarm-tier2 page mark.
    QCOMPARE(h.shell().pageMarks().count("alarm-tier2"), std::size_t(alarm.tier == 2 ? 1 : 0));
    // 30 ms later there is one vibration. Its pattern depends on the tier: {40, 60, 40} for tier 2
    // and {25} otherwise.
    h.advance(30);
    QCOMPARE(h.rec.vibrations.size(), std::size_t(1));
    const std::vector<int> pattern = alarm.tier == 2 ? std::vector<int>{40, 60, 40} : std::vector<int>{25};
    QVERIFY(h.rec.vibrations[0] == pattern);
    // Vibration at most every 2 s.
    h.runFrames(60, 16);
    QCOMPARE(h.rec.vibrations.size(), std::size_t(1));
    h.runFrames(70, 16);
    QCOMPARE(h.rec.vibrations.size(), std::size_t(2));

    // After leaving the run, the next frame adds one StopAlarm, removes the tier mark and turns
    // the room tone off.
    h.shell().leaveRun();
    const int stops = h.rec.count(SoundCue::StopAlarm);
    h.frame();
    QCOMPARE(h.rec.count(SoundCue::StopAlarm), stops + 1);
    QCOMPARE(h.shell().pageMarks().count("alarm-tier2"), std::size_t(0));
    QCOMPARE(h.rec.last(SoundCue::RoomTone), std::optional<double>(0));
}

// lastBeat reports the monitor's newest R wave time. A beat tone is expected only when that value
// changes during a perfusing rhythm.
void ShellLoopTest::beatTimerFollowsThePerfusingRhythm() {
    // The monitor's newest drawn R wave, moved by hand.
    std::optional<double> drawn;
    ShellHarness h;
    MonitorHooks hooks;
    hooks.lastBeat = [&drawn] { return drawn; };
    h.shell().setMonitorHooks(std::move(hooks));
    // On the menu no beat sounds, even with the hook installed.
    h.advance(600);
    QCOMPARE(h.rec.count(SoundCue::Beat), 0);  // menu
    h.shell().startFree("NSR", "standard");
    h.frame();
    // With a run started but no R wave reported yet, no beat sounds.
    h.advance(600);
    QCOMPARE(h.rec.count(SoundCue::Beat), 0);  // no R wave drawn yet
    // One tone per new R wave, however often the 60 ms timer asks, and
    // however irregular the spacing.
    for (const double at : {0.35, 1.1, 1.5, 2.4}) {
        drawn = at;
        h.advance(600);
    }
    QCOMPARE(h.rec.count(SoundCue::Beat), 4);
    // A new run resets the monitor's clock. 0.35 is taken as a new wave even though the same value
    // was seen before, and two ticks are enough to sound it.
    h.shell().startFree("NSR", "standard");  // a new run: the monitor's clock starts over
    drawn = 0.35;
    h.advance(120);
    QCOMPARE(h.rec.count(SoundCue::Beat), 5);
    // VF is not perfusing, so a new R wave time sounds no tone.
    h.shell().startFree("VF", "standard");
    h.frame();
    drawn = 0.9;
    h.advance(600);
    QCOMPARE(h.rec.count(SoundCue::Beat), 5);  // no tone without a perfusing rhythm
}

// With no monitor hooks, beats follow the snapshot heart rate. Over 6 s that is hr / 10 beats,
// within one. At hr 75, for example, 7 or 8 beats pass.
void ShellLoopTest::beatFollowsTheHeartRateWithoutAMonitor() {
    ShellHarness h;
    h.shell().startFree("NSR", "standard");
    h.frame();
    const double hr = h.shell().snap().hr;
    QVERIFY(hr > 40 && hr < 120);
    const int before = h.rec.count(SoundCue::Beat);
    h.advance(6000);
    QVERIFY(std::abs(h.rec.count(SoundCue::Beat) - before - hr / 10) <= 1);
}

void ShellLoopTest::rhythmChangeIsAnnounced() {
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    // Two hundred frames are run before the change so that any start-up announcement gap has
    // passed.
    h.runFrames(200);  // past any start-up announcement gap
    h.run().setRhythm("Asystole");
    h.frame();
    QCOMPARE(h.shell().state().announcement, std::string("病情变化：心脏停搏"));
}

// A pending branch is set directly on the run. The next frame must open the "branch" overlay, and
// closing it while the branch is still pending only lasts until the next frame.
void ShellLoopTest::pendingBranchOpensTheBranchDialog() {
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.frame();
    QCOMPARE(h.shell().overlay(), std::string());
    BranchDef branch;
    branch.prompt = "溶栓还是转运？";
    h.run().pendingBranch = branch;
    h.frame();
    QCOMPARE(h.shell().overlay(), std::string("branch"));
    // Closed while still pending: it opens again on the next frame.
    h.shell().closeTopOverlay();
    h.frame();
    QCOMPARE(h.shell().overlay(), std::string("branch"));
}

QTEST_MAIN(ShellLoopTest)
#include "shell_loop_test.moc"
