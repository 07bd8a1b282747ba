// The two frame clocks: the hand-moved one the tests and benchmarks use, and
// the display-paced one of the program.

#include "ui/display_frame_clock.h"
#include "ui/manual_frame_clock.h"

#include <QTest>

#include <string>
#include <vector>

using namespace orv::ui;

// Checks ManualFrameClock, whose time moves only through advance or step, and DisplayFrameClock,
// which runs on the real event loop and so needs QTRY waits.
class FrameClockTest : public QObject {
    Q_OBJECT

  private slots:
    void manualTimersFireInDueOrderAtTheirTime();
    void manualTimersSetByTimersFireInTheSameAdvance();
    void manualStoppedTimersNeverFire();
    void manualFramesComeOnlyWhenRequested();
    void displayClockDeliversOneFramePerRequest();
    void displayClockTimersFireOnceAndCanBeStopped();
};

void FrameClockTest::manualTimersFireInDueOrderAtTheirTime() {
    // The clock starts at 100 ms, so delays of 20 and 50 fall due at 120 and 150. advance(49)
    // reaches 149 and fires only a. Timers due together fire in scheduling order, b before c.
    ManualFrameClock clock(100);
    std::vector<std::pair<std::string, double>> fired;
    clock.schedule(50, [&] { fired.emplace_back("b", clock.nowMs()); });
    clock.schedule(20, [&] { fired.emplace_back("a", clock.nowMs()); });
    clock.schedule(50, [&] { fired.emplace_back("c", clock.nowMs()); });
    clock.advance(49);
    QCOMPARE(fired.size(), std::size_t(1));
    clock.advance(1);
    const std::vector<std::pair<std::string, double>> expected{{"a", 120}, {"b", 150}, {"c", 150}};
    QVERIFY(fired == expected);
    QCOMPARE(clock.nowMs(), 150.0);
    QCOMPARE(clock.pendingTimers(), 0);
}

void FrameClockTest::manualTimersSetByTimersFireInTheSameAdvance() {
    ManualFrameClock clock;
    std::vector<double> beats;
    std::function<void()> beat = [&] {
        // Each beat reschedules itself 60 ms after its own firing time. One advance(250) runs
        // those due at 60 through 240 and leaves the one due at 300 pending.
        beats.push_back(clock.nowMs());
        clock.schedule(60, beat);
    };
    clock.schedule(60, beat);
    clock.advance(250);
    QVERIFY((beats == std::vector<double>{60, 120, 180, 240}));
    QCOMPARE(clock.pendingTimers(), 1);
}

void FrameClockTest::manualStoppedTimersNeverFire() {
    ManualFrameClock clock;
    int fired = 0;
    const TimerId id = clock.schedule(10, [&] { ++fired; });
    clock.schedule(20, [&] { ++fired; });
    // Unscheduling an id already removed, or one never handed out, is ignored.
    clock.unschedule(id);
    clock.unschedule(id);  // twice is harmless
    clock.unschedule(999);
    clock.advance(100);
    QCOMPARE(fired, 1);
}

void FrameClockTest::manualFramesComeOnlyWhenRequested() {
    ManualFrameClock clock;
    std::vector<double> frames;
    clock.setFrameHandler([&](double now) { frames.push_back(now); });
    // step moves time even with no frame due and returns whether a frame ran. That is why the only
    // frame comes at 32 ms, after two steps of 16.
    QVERIFY(!clock.step(16));
    clock.requestFrame();
    clock.requestFrame();  // one request, one frame
    QVERIFY(clock.step(16));
    // The step above used up the single request, so runFrame has nothing to run. cancelFrame below
    // likewise drops a pending request.
    QVERIFY(!clock.runFrame());
    clock.requestFrame();
    clock.cancelFrame();
    QVERIFY(!clock.step(16));
    QVERIFY((frames == std::vector<double>{32}));
}

void FrameClockTest::displayClockDeliversOneFramePerRequest() {
    DisplayFrameClock clock;
    std::vector<double> frames;
    clock.setFrameHandler([&](double now) { frames.push_back(now); });
    // The interval follows the display, so only a broad range is asserted.
    QVERIFY(clock.frameIntervalMs() > 2 && clock.frameIntervalMs() < 34);
    clock.requestFrame();
    // Two requests before the frame still produce one frame.
    clock.requestFrame();
    QTRY_COMPARE(frames.size(), std::size_t(1));
    clock.requestFrame();
    QTRY_COMPARE(frames.size(), std::size_t(2));
    // Paced at the refresh interval, on a clock that never goes back.
    QVERIFY(frames[1] - frames[0] >= clock.frameIntervalMs() - 1.5);
    // nowMs must not read behind the time of a frame already delivered.
    QVERIFY(clock.nowMs() >= frames[1]);
    // With no new request, waiting 60 ms must bring no further frame.
    QTest::qWait(60);
    QCOMPARE(frames.size(), std::size_t(2));
}

void FrameClockTest::displayClockTimersFireOnceAndCanBeStopped() {
    DisplayFrameClock clock;
    std::vector<int> fired;
    clock.schedule(5, [&] { fired.push_back(1); });
    const TimerId stopped = clock.schedule(5, [&] { fired.push_back(2); });
    clock.schedule(20, [&] { fired.push_back(3); });
    // The stopped timer shares the 5 ms delay with the first. Removing it before the loop runs
    // leaves only 1 and 3, and the extra wait shows that neither fires twice.
    clock.unschedule(stopped);
    QTRY_COMPARE(fired.size(), std::size_t(2));
    QTest::qWait(40);
    QVERIFY((fired == std::vector<int>{1, 3}));
}

QTEST_MAIN(FrameClockTest)
#include "frame_clock_test.moc"
