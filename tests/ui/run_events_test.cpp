// drainEvents: every event type the run queues, and the run's one-shot
// messages, as the learner sees and hears them.

#include "shell_fixture.h"

#include <QTest>

using namespace orv;
using namespace orv::ui;
using orv::ui::testing::ShellHarness;

namespace {

// Checks how the shell's drainEvents turns queued run events and one-shot run fields into toasts,
// log lines, sound cues, monitor counters, the shock flash and the mistake dialog. It also checks
// that act runs an action only on the game screen. Each slot starts a free VF run, usually clears
// the run's own start events, then pushes or provokes events and drains them. Results are read
// from the shell state and the harness recorder. This helper builds a RunEvent whose message, kind
// and duration stay empty unless given.
RunEvent runEvent(std::string type, std::optional<std::string> msg = std::nullopt,
                  std::optional<std::string> kind = std::nullopt, std::optional<double> dur = std::nullopt) {
    return RunEvent{std::move(type), std::move(msg), std::move(kind), dur};
}

using Cues = std::vector<SoundCue>;

}  // namespace

// QTest data columns need these types registered with the meta-type system.
Q_DECLARE_METATYPE(orv::RunEvent)
Q_DECLARE_METATYPE(Cues)

class RunEventsTest : public QObject {
    Q_OBJECT

  private slots:
    void eventsBecomeToasts_data();
    void eventsBecomeToasts();
    void eventsBecomeSounds_data();
    void eventsBecomeSounds();
    void chargeTimeDefaultsToThreeSeconds();
    void oneShotMessagesAreToastedOnceAndCleared();
    void knownMistakeOpensItsDialog();
    void unknownMistakeIsNeitherShownNorKept();
    void eventsQueuedWhileDrainingAreTakenToo();
    void actDoesNothingOffTheGameScreen();
};

// A toast event always toasts, even without text, and its kind defaults to info. A log event
// toasts only when its kind is danger and its text is not empty. A log with text becomes the last
// log line, and a branch event changes nothing checked here.
void RunEventsTest::eventsBecomeToasts_data() {
    QTest::addColumn<RunEvent>("ev");
    QTest::addColumn<QString>("toast");  // empty: no toast
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("logLine");  // the last log line afterwards; empty: unchanged
    QTest::newRow("toast") << runEvent("toast", "已建立静脉通路", "ok") << "已建立静脉通路"
                           << "ok"
                           << "";
    QTest::newRow("toast without kind") << runEvent("toast", "提示") << "提示"
                                        << "info"
                                        << "";
    QTest::newRow("toast without text") << runEvent("toast") << ""
                                        << "info"
                                        << "";
    QTest::newRow("danger log") << runEvent("log", "室颤恶化", "danger") << "室颤恶化"
                                << "danger"
                                << "室颤恶化";
    QTest::newRow("info log") << runEvent("log", "开始按压", "info") << ""
                              << ""
                              << "开始按压";
    QTest::newRow("empty danger log") << runEvent("log", "", "danger") << ""
                                      << ""
                                      << "";
    QTest::newRow("branch is ignored") << runEvent("branch", "x") << ""
                                       << ""
                                       << "";
}

void RunEventsTest::eventsBecomeToasts() {
    QFETCH(RunEvent, ev);
    QFETCH(QString, toast);
    QFETCH(QString, kind);
    QFETCH(QString, logLine);
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.frame();
    // Five seconds after the start the start toast has expired, so any toast seen later comes from
    // the pushed event.
    h.advance(5000);  // the start toast has gone
    QVERIFY(!h.shell().state().toast);
    h.run().events.clear();
    const QString before = QString::fromStdString(h.shell().state().lastLogLine);

    // An empty expected text still expects a toast for a toast event, because a textless toast is
    // shown with an empty message.
    const bool expectToast = !toast.isEmpty() || ev.type == "toast";
    h.run().events.push_back(ev);
    h.shell().drainEvents();
    // Draining empties the run's queue, whatever the event.
    QVERIFY(h.run().events.empty());
    QCOMPARE(bool(h.shell().state().toast), expectToast);
    if (expectToast) {
        QCOMPARE(QString::fromStdString(h.shell().state().toast->msg), toast);
        QCOMPARE(QString::fromStdString(h.shell().state().toast->kind), kind);
    }
    QCOMPARE(QString::fromStdString(h.shell().state().lastLogLine), logLine.isEmpty() ? before : logLine);
}

// A shock stops the charge tone, then plays shock, interference and thump in that order, and
// counts one shock on the monitor. A press plays nothing but counts a press. chargeReady also
// stops the charge tone before its own cue.
void RunEventsTest::eventsBecomeSounds_data() {
    QTest::addColumn<RunEvent>("ev");
    QTest::addColumn<Cues>("cues");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("shocks");
    QTest::newRow("shock") << runEvent("shock")
                           << Cues{SoundCue::ChargeStop, SoundCue::Shock, SoundCue::Interference,
                                   SoundCue::Thump}
                           << 0 << 1;
    QTest::newRow("press") << runEvent("press") << Cues{} << 1 << 0;
    QTest::newRow("tear") << runEvent("tear") << Cues{SoundCue::Tear} << 0 << 0;
    QTest::newRow("ioSnap") << runEvent("ioSnap") << Cues{SoundCue::IoSnap} << 0 << 0;
    QTest::newRow("chargeStart") << runEvent("chargeStart", std::nullopt, std::nullopt, 2.5)
                                 << Cues{SoundCue::ChargeStart} << 0 << 0;
    QTest::newRow("chargeStop") << runEvent("chargeStop") << Cues{SoundCue::ChargeStop} << 0 << 0;
    QTest::newRow("chargeReady") << runEvent("chargeReady")
                                 << Cues{SoundCue::ChargeStop, SoundCue::ChargeReady} << 0 << 0;
}

void RunEventsTest::eventsBecomeSounds() {
    QFETCH(RunEvent, ev);
    QFETCH(Cues, cues);
    QFETCH(int, presses);
    QFETCH(int, shocks);
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.run().events.clear();
    h.rec.sounds.clear();
    h.run().events.push_back(ev);
    h.shell().drainEvents();
    Cues got;
    // Only the cue of each recorded sound is compared; the argument is checked apart for
    // chargeStart.
    for (const auto& [cue, arg] : h.rec.sounds)
        got.push_back(cue);
    QVERIFY(got == cues);
    QCOMPARE(h.rec.monitorPresses, presses);
    QCOMPARE(h.rec.monitorShocks, shocks);
    // Only a shock sets the flash deadline.
    QCOMPARE(bool(h.shell().shockFlashUntil()), shocks > 0);
    // The charge duration is passed as the cue's argument.
    if (ev.type == "chargeStart") QCOMPARE(h.rec.sounds[0].second, 2.5);
}

// A chargeStart with no duration plays its cue with 3.
void RunEventsTest::chargeTimeDefaultsToThreeSeconds() {
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.run().events.push_back(runEvent("chargeStart"));
    h.shell().drainEvents();
    QCOMPARE(h.rec.last(SoundCue::ChargeStart), std::optional<double>(3));
}

// blockedMsg toasts as danger and interactWarn as warn. Each is emptied once shown, so a third
// drain with neither set adds no toast.
void RunEventsTest::oneShotMessagesAreToastedOnceAndCleared() {
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.run().events.clear();
    h.run().blockedMsg = "无静脉通路";
    h.shell().drainEvents();
    QCOMPARE(h.shell().state().toast->msg, std::string("无静脉通路"));
    QCOMPARE(h.shell().state().toast->kind, std::string("danger"));
    QVERIFY(h.run().blockedMsg.empty());

    h.run().interactWarn = "注意相互作用";
    h.shell().drainEvents();
    QCOMPARE(h.shell().state().toast->msg, std::string("注意相互作用"));
    QCOMPARE(h.shell().state().toast->kind, std::string("warn"));
    QVERIFY(h.run().interactWarn.empty());

    const std::size_t shown = h.rec.toasts.size();
    h.shell().drainEvents();
    QCOMPARE(h.rec.toasts.size(), shown);
}

// A mistake id that has a title opens the mistake overlay and puts the id in the shell state and
// the mistake book. It also logs the title and id, joined by a full-width colon, at warn level
// under the mistake category.
void RunEventsTest::knownMistakeOpensItsDialog() {
    ShellHarness h([](ShellHarness& p) { p.rec.mistakeTitles["delayed_shock"] = "除颤延迟"; });
    h.shell().startFree("VF", "standard");
    h.shell().closeAllOverlays();
    h.run().mistake("delayed_shock");
    h.shell().drainEvents();
    QCOMPARE(h.shell().overlay(), std::string("mistake"));
    QCOMPARE(h.shell().state().mistakeId, std::string("delayed_shock"));
    QCOMPARE(h.rec.mistakeBook, std::vector<std::string>{"delayed_shock"});
    const LogLine* line = h.rec.findLog("除颤延迟：delayed_shock");
    QVERIFY(line);
    QCOMPARE(line->level, std::string("warn"));
    QCOMPARE(line->category, std::string("mistake"));
}

// With no title for the id there is no overlay, no book entry and no mistake log line.
void RunEventsTest::unknownMistakeIsNeitherShownNorKept() {
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.shell().closeAllOverlays();
    h.run().mistake("no_such_mistake");
    h.shell().drainEvents();
    QCOMPARE(h.shell().overlay(), std::string());
    QVERIFY(h.rec.mistakeBook.empty());
    QVERIFY(std::none_of(h.rec.logs.begin(), h.rec.logs.end(),
                         [](const LogLine& l) { return l.category == "mistake"; }));
}

// Three notes are drained in one call. The last log line is the final note, but the toast is the
// second note: only the danger note toasts, and the later info note does not replace it.
void RunEventsTest::eventsQueuedWhileDrainingAreTakenToo() {
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.run().events.clear();
    h.run().note("第一条", "info");
    h.run().note("第二条", "danger");
    h.run().note("第三条", "info");
    h.shell().drainEvents();
    QCOMPARE(h.shell().state().lastLogLine, std::string("第三条"));
    QCOMPARE(h.shell().state().toast->msg, std::string("第二条"));
}

void RunEventsTest::actDoesNothingOffTheGameScreen() {
    ShellHarness h;
    int calls = 0;
    // No run has started yet, so the action is never called.
    h.shell().act([&calls](CaseRun&) { ++calls; });
    QCOMPARE(calls, 0);
    h.shell().startFree("VF", "standard");
    // Unlock cues are counted first, to show the act adds exactly one.
    const int unlocks = h.rec.count(SoundCue::Unlock);
    h.shell().act([&](CaseRun& run) {
        // Sound is unlocked before the action.
        QCOMPARE(h.rec.count(SoundCue::Unlock), unlocks + 1);
        ++calls;
        run.toast("按压开始", "ok");
    });
    QCOMPARE(calls, 1);
    // The action's events are drained at once.
    QVERIFY(h.run().events.empty());
    QCOMPARE(h.shell().state().toast->msg, std::string("按压开始"));
}

QTEST_MAIN(RunEventsTest)
#include "run_events_test.moc"
