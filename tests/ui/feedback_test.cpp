// The one toast, the announcement region and speech output.

#include "shell_fixture.h"

#include "ui/live_region.h"
#include "ui/toast_view.h"

#include <QSignalSpy>
#include <QTest>

using namespace orv;
using namespace orv::ui;
using orv::ui::testing::ShellHarness;

// Drives the shell's toast, announcement and speech rules through ShellHarness, advancing its time
// by given milliseconds so each timeout can be pinned exactly.
class FeedbackTest : public QObject {
    Q_OBJECT

  private slots:
    void toastStaysForItsKind_data();
    void toastStaysForItsKind();
    void secondToastReplacesTheFirstAndKeepsItsFullTime();
    void toastViewShowsTheToast();
    void announcementsAreThinnedOut_data();
    void announcementsAreThinnedOut();
    void announcementReachesTheLiveRegion();
    void speechNeedsTheSettingOrForce();
    void speechIsThinnedOutUnlessForced();
};

// A duration of 0 picks the kind's default: 2600 ms for info and ok, 4200 ms for warn and danger.
// Any other duration is used as given, whether shorter or longer.
void FeedbackTest::toastStaysForItsKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("ms");
    QTest::addColumn<double>("stays");
    QTest::newRow("info") << "info" << 0.0 << 2600.0;
    QTest::newRow("ok") << "ok" << 0.0 << 2600.0;
    QTest::newRow("warn") << "warn" << 0.0 << 4200.0;
    QTest::newRow("danger") << "danger" << 0.0 << 4200.0;
    QTest::newRow("danger for 1 s") << "danger" << 1000.0 << 1000.0;
    QTest::newRow("info for 6 s") << "info" << 6000.0 << 6000.0;
}

void FeedbackTest::toastStaysForItsKind() {
    QFETCH(QString, kind);
    QFETCH(double, ms);
    QFETCH(double, stays);
    ShellHarness h;
    h.shell().toast("测试", kind.toStdString(), ms);
    QCOMPARE(h.shell().state().toast->kind, kind.toStdString());
    // One millisecond before the end the toast is still there, and the last millisecond removes
    // it.
    h.advance(stays - 1);
    QVERIFY(h.shell().state().toast);
    h.advance(1);
    QVERIFY(!h.shell().state().toast);
}

void FeedbackTest::secondToastReplacesTheFirstAndKeepsItsFullTime() {
    ShellHarness h;
    h.shell().toast("第一条", "info");
    h.advance(1000);
    h.shell().toast("第二条", "info");
    QCOMPARE(h.shell().state().toast->msg, std::string("第二条"));
    // Past the first one's end: the second stays.
    h.advance(1700);
    QCOMPARE(h.shell().state().toast->msg, std::string("第二条"));
    // The second toast was shown at 1000 ms, so with the 2600 ms info default it ends at 3600.
    // 1700 plus 899 brings the clock to 3599, and the next millisecond ends it.
    h.advance(899);
    QVERIFY(h.shell().state().toast);
    h.advance(1);
    QVERIFY(!h.shell().state().toast);
}

void FeedbackTest::toastViewShowsTheToast() {
    ShellHarness h;
    h.root->show();
    ToastView* view = h.root->toastView();
    h.shell().toast("已充能", "warn");
    QVERIFY(view->isVisible());
    QCOMPARE(view->text(), QStringLiteral("已充能"));
    QCOMPARE(view->property("kind").toString(), QStringLiteral("warn"));
    // Above everything, also an overlay opened after it.
    h.shell().openOverlay("keys");
    // As the root's last child it is stacked above earlier siblings, including the overlay layer
    // raised just before.
    QCOMPARE(h.root->children().last(), view);
    QVERIFY(h.root->rect().contains(view->geometry()));
    // 4200 ms is the warn default, so the view hides once the toast expires.
    h.advance(4200);
    QVERIFY(!view->isVisible());
}

// The first announcement is made at 10000 ms. A different text passes after 1600 ms but not after
// 1400 unless forced. The same text stays refused even 5000 ms later, force overrides both rules,
// and an empty text is refused even when forced.
void FeedbackTest::announcementsAreThinnedOut_data() {
    QTest::addColumn<QString>("second");
    QTest::addColumn<double>("afterMs");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("another text later") << "病情变化：心脏停搏" << 1600.0 << false << true;
    QTest::newRow("another text too soon") << "病情变化：心脏停搏" << 1400.0 << false << false;
    QTest::newRow("too soon but forced") << "监护报警：心率过低" << 10.0 << true << true;
    QTest::newRow("the same text later") << "病情变化：心室颤动" << 5000.0 << false << false;
    QTest::newRow("the same text forced") << "病情变化：心室颤动" << 10.0 << true << true;
    QTest::newRow("empty text forced") << "" << 5000.0 << true << false;
}

void FeedbackTest::announcementsAreThinnedOut() {
    QFETCH(QString, second);
    QFETCH(double, afterMs);
    QFETCH(bool, force);
    QFETCH(bool, accepted);
    ShellHarness h;
    QSignalSpy spy(&h.shell(), &AppShell::announcementChanged);
    h.advance(10000);
    h.shell().announce("病情变化：心室颤动");
    h.advance(afterMs);
    h.shell().announce(second.toStdString(), force);
    // Each accepted announcement emits announcementChanged once, so the spy counts one or two. A
    // refused one also leaves the stored text as the first.
    QCOMPARE(spy.count(), accepted ? 2 : 1);
    QCOMPARE(QString::fromStdString(h.shell().state().announcement),
             accepted ? second : QStringLiteral("病情变化：心室颤动"));
}

void FeedbackTest::announcementReachesTheLiveRegion() {
    ShellHarness h;
    h.advance(10000);
    h.shell().announce("抢救结束：脑死亡不可逆", true);
    // The announcer holds the text both as visible text and as accessible name, so assistive tools
    // receive it too.
    QCOMPARE(h.root->announcer()->text(), QStringLiteral("抢救结束：脑死亡不可逆"));
    QCOMPARE(h.root->announcer()->accessibleName(), QStringLiteral("抢救结束：脑死亡不可逆"));
    h.shell().startFree("VF", "standard");
    // Starting a run writes a log line, and after one frame the log region mirrors
    // state().lastLogLine.
    h.frame();
    QCOMPARE(h.root->logRegion()->text(), QString::fromStdString(h.shell().state().lastLogLine));
    QVERIFY(!h.root->logRegion()->text().isEmpty());
}

void FeedbackTest::speechNeedsTheSettingOrForce() {
    ShellHarness h;
    // Speech is off in a default harness, so an unforced line is dropped; a forced line is spoken
    // regardless and recorded in h.rec.said.
    h.shell().speak("心率 80");
    QVERIFY(h.rec.said.empty());
    h.shell().speak("抢救失败", true);
    QCOMPARE(h.rec.said, std::vector<std::string>{"抢救失败"});
}

void FeedbackTest::speechIsThinnedOutUnlessForced() {
    // The setup hook stores settings with tts on before the shell reads them, so speech starts
    // enabled.
    ShellHarness h([](ShellHarness& p) { p.store.set("orv.settings.v1", R"({"tts":true})"); });
    QVERIFY(h.shell().state().sound.tts);
    h.advance(20000);
    h.shell().speak("第一句");
    // First line at 20000 ms. At 27999 ms the unforced second line is dropped, while the forced
    // line still goes out. 8000 ms later the third line passes.
    h.advance(7999);
    h.shell().speak("第二句");
    QCOMPARE(h.rec.said, std::vector<std::string>{"第一句"});
    h.shell().speak("强制", true);
    h.advance(8000);
    h.shell().speak("第三句");
    QCOMPARE(h.rec.said, (std::vector<std::string>{"第一句", "强制", "第三句"}));
}

QTEST_MAIN(FeedbackTest)
#include "feedback_test.moc"
