// The screen switch, driven by the screens' buttons, and the screens' bond to the shell.

#include "shell_fixture.h"

#include "monitor/monitor_panel.h"
#include "ui/screens/game_screen.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

using namespace orv;
using namespace orv::ui;
using orv::ui::testing::ShellHarness;

namespace {

// Looks up the first button with that object name on the page the shell root keeps under the
// screen key; the result is null if there is none.
QAbstractButton* button(ShellHarness& h, const char* screen, const char* name) {
    return h.root->page(screen)->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// On a null button, QVERIFY fails the test and returns from this helper only, so the click is
// skipped while the calling test goes on to its later checks.
void click(QAbstractButton* b) {
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The object name of the page the stacked widget is showing.
QString current(ShellHarness& h) {
    return h.root->screens()->currentWidget()->objectName();
}

}  // namespace

class ScreensTest : public QObject {
    Q_OBJECT

  private slots:
    void menuLeadsToEveryMenuScreenAndBack_data();
    void menuLeadsToEveryMenuScreenAndBack();
    void leavingTheRunClosesOverlaysAndRecordsNothing();
    void monitorIsFedEveryFrame();
    void homeScreenReportsItsFirstPaint();
};

// Each row gives the menu button, the shell's screen key, that page's object name, and the back
// button on that page.
void ScreensTest::menuLeadsToEveryMenuScreenAndBack_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("back");
    QTest::newRow("case library") << "heroCases"
                                  << "cases"
                                  << "casesScreen"
                                  << "screenBack";
    QTest::newRow("free-run picker") << "quickFree"
                                     << "pick"
                                     << "pickScreen"
                                     << "pickBack";
    QTest::newRow("records") << "quickStats"
                             << "stats"
                             << "statsScreen"
                             << "statsBack";
}

void ScreensTest::menuLeadsToEveryMenuScreenAndBack() {
    QFETCH(QString, entry);
    QFETCH(QString, screen);
    QFETCH(QString, page);
    QFETCH(QString, back);
    ShellHarness h;
    h.root->show();
    QCOMPARE(current(h), QStringLiteral("menuScreen"));
    // The temporary QByteArray lives until the end of this full expression, so the constData
    // pointer stays valid for the lookup.
    click(button(h, "menu", entry.toLatin1().constData()));
    // Both the shell's state and the visible page are checked, so the two must agree after each
    // click.
    QCOMPARE(QString::fromStdString(h.shell().state().screen), screen);
    QCOMPARE(current(h), page);
    click(button(h, screen.toLatin1().constData(), back.toLatin1().constData()));
    QCOMPARE(h.shell().state().screen, std::string("menu"));
    QCOMPARE(current(h), QStringLiteral("menuScreen"));
}

void ScreensTest::leavingTheRunClosesOverlaysAndRecordsNothing() {
    ShellHarness h;
    h.root->show();
    // A guided start opens the "term" overlay straight away.
    h.shell().startFree("VF", "guided");
    QCOMPARE(h.shell().overlay(), std::string("term"));
    h.shell().closeAllOverlays();
    h.shell().openOverlay("lab");
    h.shell().closeAllOverlays();
    click(button(h, "game", "barLeave"));
    QCOMPARE(h.shell().state().screen, std::string("menu"));
    QCOMPARE(h.shell().overlay(), std::string());
    // recordResult is counted by the harness; leaving an unfinished run must never reach it.
    QCOMPARE(h.rec.recorded, 0);
    // The run stays current until the next start, but is no longer ticked.
    const double t = h.run().t;
    h.runFrames(20);
    QCOMPARE(h.run().t, t);
}

void ScreensTest::monitorIsFedEveryFrame() {
    ShellHarness h;
    // A game screen binds its own monitor panel to the shell, in place of the
    // harness's recording hooks.
    GameScreen game(h.shell(), nullptr);
    h.shell().startFree("VF", "standard");
    // A start resets the generator, so it begins at zero samples.
    QCOMPARE(game.monitor()->generator().sampleCount(), std::uint64_t(0));  // reset at the start
    h.runFrames(30);
    QVERIFY(game.monitor()->generator().sampleCount() > 0);
    // 30 frames of 16 ms give 480 ms of run time, so 0.4 sits below the expected 0.48.
    QVERIFY(game.monitor()->generator().clock() > 0.4);
    // Clears the hooks before game, which was declared after h, is destroyed ahead of the shell.
    h.shell().setMonitorHooks({});
}

void ScreensTest::homeScreenReportsItsFirstPaint() {
    ShellHarness h;
    // Spies on homePainted and waits up to 2000 ms for the first paint. After a forced repaint and
    // a 20 ms wait, the count must still be 1, so only the first paint is reported.
    QSignalSpy painted(h.root.get(), &ShellRoot::homePainted);
    h.root->show();
    QVERIFY(painted.wait(2000));
    QCOMPARE(painted.count(), 1);
    h.root->page("menu")->repaint();
    QTest::qWait(20);
    QCOMPARE(painted.count(), 1);
}

QTEST_MAIN(ScreensTest)
#include "screens_test.moc"
