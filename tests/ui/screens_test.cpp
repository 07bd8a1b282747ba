// The screen switch and the screens built so far, driven by their buttons.

#include "shell_fixture.h"

#include "monitor/monitor_panel.h"
#include "ui/screens/game_screen.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

using namespace orv;
using namespace orv::ui;
using orv::ui::testing::ShellHarness;

namespace {

QPushButton* button(ShellHarness& h, const char* screen, const char* name) {
    return h.root->page(screen)->findChild<QPushButton*>(QString::fromLatin1(name));
}

void click(QPushButton* b) {
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

QString current(ShellHarness& h) {
    return h.root->screens()->currentWidget()->objectName();
}

}  // namespace

class ScreensTest : public QObject {
    Q_OBJECT

  private slots:
    void menuLeadsToEveryMenuScreenAndBack_data();
    void menuLeadsToEveryMenuScreenAndBack();
    void pickerStartsTheChosenRun();
    void menuStartsAFreeRunOnVf();
    void leavingTheRunClosesOverlaysAndRecordsNothing();
    void resultCardShowsTheOutcome();
    void resultCardStartsAnotherRound();
    void monitorIsFedEveryFrame();
    void homeScreenReportsItsFirstPaint();
};

void ScreensTest::menuLeadsToEveryMenuScreenAndBack_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("back");
    QTest::newRow("case library") << "menuCases"
                                  << "cases"
                                  << "casesScreen"
                                  << "screenBack";
    QTest::newRow("free-run picker") << "menuPick"
                                     << "pick"
                                     << "pickScreen"
                                     << "pickBack";
    QTest::newRow("records") << "menuStats"
                             << "stats"
                             << "statsScreen"
                             << "screenBack";
}

void ScreensTest::menuLeadsToEveryMenuScreenAndBack() {
    QFETCH(QString, entry);
    QFETCH(QString, screen);
    QFETCH(QString, page);
    QFETCH(QString, back);
    ShellHarness h;
    h.root->show();
    QCOMPARE(current(h), QStringLiteral("menuScreen"));
    click(button(h, "menu", entry.toLatin1().constData()));
    QCOMPARE(QString::fromStdString(h.shell().state().screen), screen);
    QCOMPARE(current(h), page);
    click(button(h, screen.toLatin1().constData(), back.toLatin1().constData()));
    QCOMPARE(h.shell().state().screen, std::string("menu"));
    QCOMPARE(current(h), QStringLiteral("menuScreen"));
}

void ScreensTest::pickerStartsTheChosenRun() {
    ShellHarness h;
    h.root->show();
    click(button(h, "menu", "menuPick"));
    auto* rhythm = h.root->page("pick")->findChild<QComboBox*>("pickRhythm");
    auto* difficulty = h.root->page("pick")->findChild<QComboBox*>("pickDifficulty");
    // It opens on the shell's current choice.
    QCOMPARE(rhythm->currentData().toString(), QStringLiteral("VF"));
    QCOMPARE(difficulty->currentData().toString(), QStringLiteral("guided"));
    rhythm->setCurrentIndex(rhythm->findData(QStringLiteral("PEA")));
    difficulty->setCurrentIndex(difficulty->findData(QStringLiteral("expert")));
    click(button(h, "pick", "pickStart"));
    QCOMPARE(h.shell().state().screen, std::string("game"));
    QCOMPARE(current(h), QStringLiteral("gameScreen"));
    QCOMPARE(h.run().rhythm, std::string("PEA"));
    QCOMPARE(h.run().difficulty, std::string("expert"));
}

void ScreensTest::menuStartsAFreeRunOnVf() {
    ShellHarness h;
    h.root->show();
    h.shell().setDifficulty("standard");
    click(button(h, "menu", "menuStart"));
    QCOMPARE(h.shell().state().screen, std::string("game"));
    QCOMPARE(h.run().rhythm, std::string("VF"));
    QCOMPARE(h.run().difficulty, std::string("standard"));
    h.runFrames(70);
    auto* clock = h.root->page("game")->findChild<QLabel*>("gameClock");
    QCOMPARE(clock->text(), QStringLiteral("00:01"));
    QCOMPARE(h.root->page("game")->findChild<QLabel*>("gameRhythm")->text(), QStringLiteral("心室颤动"));
}

void ScreensTest::leavingTheRunClosesOverlaysAndRecordsNothing() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "guided");
    QCOMPARE(h.shell().overlay(), std::string("term"));
    h.shell().closeAllOverlays();
    h.shell().openOverlay("lab");
    h.shell().closeAllOverlays();
    click(button(h, "game", "gameLeave"));
    QCOMPARE(h.shell().state().screen, std::string("menu"));
    QCOMPARE(h.shell().overlay(), std::string());
    QCOMPARE(h.rec.recorded, 0);
    // The run stays current until the next start, but is no longer ticked.
    const double t = h.run().t;
    h.runFrames(20);
    QCOMPARE(h.run().t, t);
}

void ScreensTest::resultCardShowsTheOutcome() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "expert");
    h.runFrames(10);
    h.run().finish("death", "脑死亡不可逆");
    h.frame();
    QCOMPARE(current(h), QStringLiteral("resultScreen"));
    QWidget* page = h.root->page("result");
    QCOMPARE(page->findChild<QLabel*>("resultReason")->text(), QStringLiteral("脑死亡不可逆"));
    QCOMPARE(page->findChild<QLabel*>("screenHeading")->text(), QStringLiteral("抢救结束"));
    QCOMPARE(button(h, "result", "resultAgain")->text(), QStringLiteral("再来一局（专家）"));
    click(button(h, "result", "resultMenu"));
    QCOMPARE(h.shell().state().screen, std::string("menu"));
}

void ScreensTest::resultCardStartsAnotherRound() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("PEA", "standard");
    const auto first = h.shell().runHandle();
    h.run().finish("rosc", "自主循环恢复");
    h.frame();
    QCOMPARE(h.root->page("result")->findChild<QLabel*>("screenHeading")->text(), QStringLiteral("抢救成功"));
    click(button(h, "result", "resultAgain"));
    QCOMPARE(h.shell().state().screen, std::string("game"));
    QVERIFY(h.shell().runHandle() != first);
    QCOMPARE(h.run().rhythm, std::string("PEA"));
    QCOMPARE(h.shell().lastRun(), first);
}

void ScreensTest::monitorIsFedEveryFrame() {
    ShellHarness h;
    // A game screen binds its own monitor panel to the shell, in place of the
    // harness's recording hooks.
    GameScreen game(h.shell(), nullptr);
    h.shell().startFree("VF", "standard");
    QCOMPARE(game.monitor()->generator().sampleCount(), std::uint64_t(0));  // reset at the start
    h.runFrames(30);
    QVERIFY(game.monitor()->generator().sampleCount() > 0);
    QVERIFY(game.monitor()->generator().clock() > 0.4);
    h.shell().setMonitorHooks({});
}

void ScreensTest::homeScreenReportsItsFirstPaint() {
    ShellHarness h;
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
