// The run screen's frame: the top bar, the rescue checklist, the guided hint
// bar, the busy bar, the shock flash and the toast's place.

#include "screen_probe.h"

#include "storage/keys.h"
#include "storage/store_access.h"
#include "ui/screens/bar_strip.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/rescue_checklist.h"
#include "ui/screens/run_layers.h"
#include "ui/screens/top_bar.h"
#include "ui/toast_view.h"

#include <QCheckBox>
#include <QPushButton>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::testing;

namespace {

// Checks the frame around a run on the game screen: the top bar's items, texts and overlays,
// saving and leaving, and the patient, rhythm, exam and brain pills. It also covers the sound
// button, the due-card count, how the bar scrolls or wraps, the rescue checklist and its stored
// visibility, the guided hint, the busy bar, the shock flash and where the toast sits. Each slot
// builds a ShellHarness and usually shows its root so geometry is laid out. It then starts a free
// run and acts on it, resizes the window or presses buttons. These helpers return the game page as
// a GameScreen, a named button on it, and a widget's visibility relative to the page.
GameScreen* game(ShellHarness& h) {
    return static_cast<GameScreen*>(page(h, "game"));
}

QAbstractButton* bar(ShellHarness& h, const char* name) {
    return button(h, "game", name);
}

// isVisibleTo reports whether the widget and its parents up to the game page are not hidden, apart
// from whether the page is on screen.
bool shown(ShellHarness& h, QWidget* w) {
    return w->isVisibleTo(page(h, "game"));
}

}  // namespace

class RunFrameTest : public QObject {
    Q_OBJECT

  private slots:
    void topBarHoldsItsItemsInOrder();
    void topBarButtonsOpenTheirOverlay_data();
    void topBarButtonsOpenTheirOverlay();
    void saveAndLeave();
    void patientAndRhythmPills();
    void examPillOnlyInExamRuns();
    void brainTimer();
    void soundButtonFollowsTheOutput_data();
    void soundButtonFollowsTheOutput();
    void dueCardCount();
    void barScrollsSidewaysAndWrapsWhenNarrow();
    void checklistTicksFollowTheRun();
    void adrenalineTicksOnlyFromThePanel();
    void checklistVisibilityIsStored();
    void checklistStartsHiddenInANarrowWindow();
    void storedVisibilityWinsOverTheWidth();
    void guidedHintBar();
    void busyBarShowsTheTimedAction();
    void shockFlashFades();
    void toastSitsNearTheTop();
};

// An exam run, so the exam pill is among the twenty items compared in the strip's item order.
void RunFrameTest::topBarHoldsItsItemsInOrder() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "exam");
    QStringList names;
    for (const QWidget* item : game(h)->topBar()->strip()->items())
        names << item->objectName();
    QCOMPARE(names, QStringList({"barBrandBox", "patientPill", "barEmr",      "rhythmPill", "barDict",
                                 "barSop",      "barKeys",     "barSettings", "barSave",    "barMnem",
                                 "barSrs",      "barTools",    "barProc",     "barLearn",   "barDev",
                                 "scenePill",   "examPill",    "brainBox",    "audioBtn",   "barLeave"}));
    QCOMPARE(game(h)->topBar()->accessibleName(), QStringLiteral("功能栏"));
    QCOMPARE(game(h)->workArea()->accessibleName(), QStringLiteral("抢救工作区"));
    QCOMPARE(child<QWidget>(h, "game", "controlBand")->accessibleName(),
             QStringLiteral("抢救操作（物理操作与药物面板）"));
    QCOMPARE(bar(h, "barEmr")->text(), QStringLiteral("📋 病历"));
    QCOMPARE(bar(h, "barSop")->text(), QStringLiteral("清单"));
    QCOMPARE(bar(h, "barSop")->toolTip(), QStringLiteral("抢救流程清单（可随时开合）"));
}

// An empty text means the text is not checked (barSrs shows a count instead). The tooltip is
// always compared, so an empty one means the button has none.
void RunFrameTest::topBarButtonsOpenTheirOverlay_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("overlay");
    QTest::newRow("病历") << "barEmr"
                          << "📋 病历"
                          << ""
                          << "emr";
    QTest::newRow("词典") << "barDict"
                          << "词典"
                          << ""
                          << "dict";
    QTest::newRow("快捷键") << "barKeys"
                            << "⌨"
                            << "快捷键与操作提示"
                            << "keys";
    QTest::newRow("设置") << "barSettings"
                          << "⚙"
                          << "设置"
                          << "settings";
    QTest::newRow("口诀") << "barMnem"
                          << "口诀"
                          << ""
                          << "mnem";
    QTest::newRow("错题") << "barSrs"
                          << ""
                          << "错题复习"
                          << "srs";
    QTest::newRow("工具") << "barTools"
                          << "工具"
                          << "临床工具：体重估算 / 解毒剂 / SBAR"
                          << "tools";
    QTest::newRow("操作") << "barProc"
                          << "操作"
                          << "操作与手法（气道 / 循环 / 创伤 / 团队）"
                          << "proc";
    QTest::newRow("学习") << "barLearn"
                          << "学习"
                          << "学习中心（教程 / 图谱 / 考试）"
                          << "learn";
    QTest::newRow("设备") << "barDev"
                          << "设备"
                          << "监护与设备（12 导联 / 呼吸机 / 报警 / 记录单）"
                          << "dev";
}

void RunFrameTest::topBarButtonsOpenTheirOverlay() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, tooltip);
    QFETCH(QString, overlay);
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "standard");
    // The data column holds the object name as a QString; it is turned back into a Latin-1 char
    // string for the lookup.
    QAbstractButton* b = bar(h, name.toLatin1().constData());
    QVERIFY(b);
    if (!text.isEmpty()) QCOMPARE(b->text(), text);
    QCOMPARE(b->toolTip(), tooltip);
    QVERIFY(press(b));
    QCOMPARE(QString::fromStdString(h.shell().overlay()), overlay);
    // Opening an overlay keeps the game screen underneath.
    QCOMPARE(h.shell().state().screen, std::string("game"));
}

// A harness with no save mode leaves the save button disabled.
void RunFrameTest::saveAndLeave() {
    {
        ShellHarness bare;
        bare.root->show();
        bare.shell().startFree("VF", "standard");
        QVERIFY(!bar(bare, "barSave")->isEnabled());
    }
    int saves = 0;
    // The save mode is injected here, so presses are counted instead of saving.
    ShellHarness h([&saves](ShellHarness& self) {
        self.customize = [&saves](ShellServices& s) { s.modes.save = [&saves](AppShell&) { ++saves; }; };
    });
    h.root->show();
    h.shell().startFree("VF", "standard");
    QCOMPARE(bar(h, "barSave")->text(), QStringLiteral("存档"));
    QVERIFY(press(bar(h, "barSave")));
    QCOMPARE(saves, 1);

    QAbstractButton* leave = bar(h, "barLeave");
    QCOMPARE(leave->text(), QStringLiteral("✕"));
    QCOMPARE(leave->toolTip(), QStringLiteral("回到主菜单"));
    QCOMPARE(leave->accessibleName(), QStringLiteral("结束本局并回到主菜单"));
    // An overlay is opened first to show that leaving also closes it, goes to the menu, and
    // records no run.
    h.shell().openOverlay("dict");
    QVERIFY(press(leave));
    QCOMPARE(h.shell().state().screen, std::string("menu"));
    QCOMPARE(h.shell().overlay(), std::string());
    QCOMPARE(h.rec.recorded, 0);
}

void RunFrameTest::patientAndRhythmPills() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "standard");
    QLabel* patient = label(h, "game", "patientPill");
    QCOMPARE(patient->text(), QStringLiteral("患者 王建国 · 67岁 · 71kg"));
    QCOMPARE(patient->toolTip(), QStringLiteral("患者 王建国 · 67 岁 · 71 kg · 男"));
    QCOMPARE(patient->accessibleName(), QStringLiteral("患者 王建国，67 岁，71 公斤，男"));
    // The short text leaves out the spaced units and sex that the tooltip and accessible name
    // carry; the pill is at most 230 px wide.
    QVERIFY(patient->maximumWidth() <= 230);

    QLabel* rhythm = label(h, "game", "rhythmPillName");
    // The rhythm name is a dash until pads are on. After attaching them and 400 frames, the label
    // text holds the rhythm's name with a colour code.
    QCOMPARE(rhythm->text(), QStringLiteral("—"));
    h.shell().act([](CaseRun& r) { r.attachPads(); });
    h.runFrames(400);
    QVERIFY(h.run().pads);
    QVERIFY2(rhythm->text().contains(QStringLiteral("心室颤动")), qPrintable(rhythm->text()));
    QVERIFY2(rhythm->text().contains(QStringLiteral("#ff4d5e")), qPrintable(rhythm->text()));

    // The scene name mirrors the snapshot's sceneLabel.
    QCOMPARE(label(h, "game", "sceneName")->text(), QString::fromStdString(h.shell().snap().sceneLabel));
    QCOMPARE(child<QWidget>(h, "game", "scenePill")->toolTip(), QStringLiteral("当前场景"));
}

void RunFrameTest::examPillOnlyInExamRuns() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "standard");
    QWidget* pill = child<QWidget>(h, "game", "examPill");
    QVERIFY(!shown(h, pill));
    h.shell().startFree("VF", "exam");
    QVERIFY(shown(h, pill));
    // The exam clock starts at 3:00. With t at 155 s, 180 − 155 = 25 s remain, shown as 0:25, and
    // the pill is marked urgent.
    QCOMPARE(label(h, "game", "examTime")->text(), QStringLiteral("3:00"));
    QVERIFY(!pill->property("urgent").toBool());
    h.run().t = 155;
    h.shell().refreshSnapshot();
    QCOMPARE(label(h, "game", "examTime")->text(), QStringLiteral("0:25"));
    QVERIFY(pill->property("urgent").toBool());
}

void RunFrameTest::brainTimer() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "standard");
    QLabel* time = label(h, "game", "brainTime");
    QCOMPARE(label(h, "game", "brainTitle")->text(), QStringLiteral("脑部存活"));
    QCOMPARE(time->text(), QStringLiteral("150s"));
    QLabel* frozen = label(h, "game", "brainFrozen");
    QVERIFY(!shown(h, frozen));
    // A pause of 4.2 s reads as 5s, so the shown value is rounded up.
    h.run().brainPaused = 4.2;
    h.shell().refreshSnapshot();
    QVERIFY(shown(h, frozen));
    QCOMPARE(frozen->text(), QStringLiteral("冻结 5s"));

    // A perfusing rhythm: the budget is not running down.
    h.shell().startFree("NSR", "standard");
    // Under NSR the timer reads as recovered with an ok tone, and the title and track are hidden.
    QCOMPARE(time->text(), QStringLiteral("已恢复"));
    QCOMPARE(time->property("tone").toString(), QStringLiteral("ok"));
    QVERIFY(!shown(h, label(h, "game", "brainTitle")));
    QVERIFY(!shown(h, child<QWidget>(h, "game", "brainTrack")));
}

// Muted: a press asks to unmute (false). Running: a press asks to mute. Suspended (neither muted
// nor running): the button takes a warn tone and a press asks to mute.
void RunFrameTest::soundButtonFollowsTheOutput_data() {
    QTest::addColumn<bool>("muted");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("tone");
    QTest::addColumn<bool>("muteAfterPress");
    QTest::newRow("muted") << true << false << "🔇"
                           << "已静音（点一下恢复声音）"
                           << "" << false;
    QTest::newRow("running") << false << true << "🔊"
                             << "音频运行中（点一下静音）"
                             << "" << true;
    QTest::newRow("suspended") << false << false << "🔈"
                               << "音频被系统或浏览器挂起：点一下静音，再点可尝试恢复"
                               << "warn" << true;
}

void RunFrameTest::soundButtonFollowsTheOutput() {
    QFETCH(bool, muted);
    QFETCH(bool, running);
    QFETCH(QString, icon);
    QFETCH(QString, tooltip);
    QFETCH(QString, tone);
    QFETCH(bool, muteAfterPress);
    std::vector<bool> requests;
    ShellHarness h([&](ShellHarness& self) {
        self.customize = [&](ShellServices& s) {
            // Status and mute requests are injected, so each row fixes the state and records the
            // press without applying it.
            s.audioStatus = [muted, running] { return AudioStatus{muted, running}; };
            s.setAudioMuted = [&requests](bool mute) { requests.push_back(mute); };
        };
    });
    h.root->show();
    h.shell().startFree("VF", "standard");
    QAbstractButton* audio = bar(h, "audioBtn");
    QCOMPARE(audio->text(), icon);
    QCOMPARE(audio->toolTip(), tooltip);
    QCOMPARE(audio->accessibleName(), tooltip);
    QCOMPARE(audio->property("tone").toString(), tone);
    QVERIFY(press(audio));
    QCOMPARE(requests, std::vector<bool>{muteAfterPress});
}

void RunFrameTest::dueCardCount() {
    ShellHarness h([](ShellHarness& self) { self.rec.dueCards = 3; });
    h.root->show();
    h.shell().startFree("VF", "standard");
    QLabel* count = label(h, "game", "srsCount");
    QVERIFY(shown(h, count));
    QCOMPARE(count->text(), QStringLiteral("3"));
    QCOMPARE(label(h, "game", "srsLabel")->text(), QStringLiteral("错题"));
    // The count is refreshed when the srs overlay closes, and with zero due cards it hides.
    h.rec.dueCards = 0;
    h.shell().openOverlay("srs");
    h.shell().closeOverlay("srs");
    QVERIFY(!shown(h, count));
}

void RunFrameTest::barScrollsSidewaysAndWrapsWhenNarrow() {
    ShellHarness h;
    h.root->resize(1024, 640);
    h.root->show();
    h.shell().startFree("VF", "standard");
    BarStrip* strip = game(h)->topBar()->strip();
    // At 1024 px the strip scrolls instead of wrapping.
    QVERIFY(!strip->wraps());
    // Twenty items do not fit in 1024 px: the end fades and "⟩" offers more.
    QVERIFY(strip->hiddenRight() > 8);
    QVERIFY(shown(h, strip->moreButton()));
    QCOMPARE(strip->moreButton()->text(), QStringLiteral("⟩"));
    QCOMPARE(strip->moreButton()->accessibleName(), QStringLiteral("顶栏还有更多按钮，向右滚动"));
    QCOMPARE(strip->moreButton()->toolTip(), QStringLiteral("还有更多按钮，点一下向右滚"));
    // One press scrolls right by 260 px or by whatever is hidden, whichever is smaller; QTRY waits
    // for the scroll to settle.
    const int hidden = strip->hiddenRight();
    QVERIFY(press(strip->moreButton()));
    QTRY_COMPARE(strip->scrollOffset(), std::min(260, hidden));
    // The brand subtitle stays visible while scrolling but is hidden once the strip wraps.
    QCOMPARE(label(h, "game", "barBrandSub")->isVisibleTo(strip), true);

    // Below 900 px: rows instead of scrolling, every item inside the bar.
    h.root->resize(860, 640);
    // A resize below 900 px switches the strip to wrapping and resets the scroll to 0.
    QVERIFY(strip->wraps());
    QCOMPARE(strip->scrollOffset(), 0);
    QVERIFY(!shown(h, strip->moreButton()));
    // Two rows push the strip above 46 px; QTRY waits for the relayout.
    QTRY_VERIFY(strip->height() > 46);
    for (QWidget* item : strip->items())
        if (!item->isHidden())
            QVERIFY2(strip->rect().contains(item->geometry()), qPrintable(item->objectName()));
    QVERIFY(!label(h, "game", "barBrandSub")->isVisibleTo(strip));
    // In the wrapped layout the brain track is 64 px wide.
    QCOMPARE(child<QWidget>(h, "game", "brainTrack")->width(), 64);
}

// Ticks follow run state. Pads and judge tick once pads are on and 400 frames pass. Line ticks for
// io but not for cvc. Shock ticks once a charge starts and one frame runs.
void RunFrameTest::checklistTicksFollowTheRun() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "standard");
    RescueChecklist* list = game(h)->checklist();
    QVERIFY(shown(h, list));
    auto ticked = [list](const char* id) { return list->tick(id)->isChecked(); };
    QVERIFY(!ticked("pads") && !ticked("judge") && !ticked("line"));
    h.shell().act([](CaseRun& r) { r.attachPads(); });
    h.runFrames(400);
    QVERIFY(ticked("pads") && ticked("judge"));
    h.shell().act([](CaseRun& r) { r.cvc = true; });
    QVERIFY(!ticked("line"));
    h.shell().act([](CaseRun& r) { r.io = true; });
    QVERIFY(ticked("line"));
    QVERIFY(!ticked("shock"));
    h.shell().act([](CaseRun& r) { r.startCharge(); });
    h.frame();
    QVERIFY(ticked("shock"));
    // The done state is a property on the tick's parent row. Ticks stay enabled but ignore the
    // mouse, so only the run can change them.
    QCOMPARE(list->tick("pads")->parentWidget()->property("done").toBool(), true);
    QCOMPARE(list->tick("vent")->parentWidget()->property("done").toBool(), false);
    QCOMPARE(list->tick("vent")->isEnabled(), true);
    QVERIFY(list->tick("vent")->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void RunFrameTest::adrenalineTicksOnlyFromThePanel() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "standard");
    QCheckBox* epi = game(h)->checklist()->tick("epi");
    // The keyboard and controller way: the run gives it, the checklist stays unticked.
    h.shell().act([](CaseRun& r) { r.iv = true; });
    h.shell().act([](CaseRun& r) { r.giveDrug("epi"); });
    QVERIFY(h.run().epiGiven);
    QVERIFY(!epi->isChecked());
    // The drug panel's way ticks it, given or not.
    h.shell().startFree("VF", "standard");
    QVERIFY(!epi->isChecked());
    // The panel ticks epi even when the dose is refused; pressing actEpi leaves it ticked.
    const DoseEcho echo = h.shell().giveDrugFromPanel("epi");
    QVERIFY(!echo.ok);  // no line yet
    QVERIFY(epi->isChecked());
    QVERIFY(press(button(h, "game", "actEpi")));
    QVERIFY(epi->isChecked());
    // A new run clears the mark.
    h.shell().startFree("VF", "standard");
    QVERIFY(!epi->isChecked());
    // Off the game screen the panel does nothing.
    h.shell().leaveRun();
    h.shell().giveDrugFromPanel("epi");
    // panelFlags holds the panel's marks; off the game screen none is set.
    QVERIFY(h.shell().state().panelFlags.empty());
}

// Collapsing from the list and toggling the bar button keep the list and button in step, and each
// change writes 0 or 1 under kSop.
void RunFrameTest::checklistVisibilityIsStored() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "standard");
    RescueChecklist* list = game(h)->checklist();
    QVERIFY(shown(h, list));
    QVERIFY(bar(h, "barSop")->isChecked());
    QVERIFY(press(button(h, "game", "sopCollapse")));
    QVERIFY(!shown(h, list));
    QVERIFY(!bar(h, "barSop")->isChecked());
    QCOMPARE(storage::readTextOr(h.store, storage::keys::kSop, ""), std::string("0"));
    QVERIFY(press(bar(h, "barSop")));
    QVERIFY(shown(h, list));
    QVERIFY(bar(h, "barSop")->isChecked());
    QCOMPARE(storage::readTextOr(h.store, storage::keys::kSop, ""), std::string("1"));
    QVERIFY(press(bar(h, "barSop")));
    QCOMPARE(storage::readTextOr(h.store, storage::keys::kSop, ""), std::string("0"));

    // Hidden once, hidden after a restart.
    ShellHarness again(
        [&h](ShellHarness& self) { self.store.set(storage::keys::kSop, *h.store.get(storage::keys::kSop)); });
    // This harness starts with the first one's stored kSop value of 0, so its checklist starts
    // hidden.
    again.root->show();
    again.shell().startFree("VF", "standard");
    QVERIFY(!shown(again, game(again)->checklist()));
    QVERIFY(!bar(again, "barSop")->isChecked());
}

// At 650 px wide, with nothing stored, the checklist starts hidden.
void RunFrameTest::checklistStartsHiddenInANarrowWindow() {
    ShellHarness h;
    h.root->resize(650, 640);
    h.root->show();
    h.shell().startFree("VF", "standard");
    QVERIFY(!shown(h, game(h)->checklist()));
    QVERIFY(!bar(h, "barSop")->isChecked());
    // Nothing was stored by looking.
    QVERIFY(!h.store.get(storage::keys::kSop));
}

// A stored 1 shows the checklist even at 650 px.
void RunFrameTest::storedVisibilityWinsOverTheWidth() {
    ShellHarness h([](ShellHarness& self) { self.store.set(storage::keys::kSop, "1"); });
    h.root->resize(650, 640);
    h.root->show();
    h.shell().startFree("VF", "standard");
    QVERIFY(shown(h, game(h)->checklist()));
    // The narrow checklist, 4 px from the right edge.
    QCOMPARE(game(h)->checklist()->width(), 172);
    // QRect::right() is left + width − 1, so the expected edge is 4 px in from the page's width,
    // minus 1.
    QCOMPARE(game(h)->checklist()->geometry().right(), game(h)->width() - 4 - 1);
}

// Guided runs only. Step 1 asks for pads. With pads on, compression quality 0.5 and an IO line,
// the hint jumps to step 4 (pick energy, charge, shock).
void RunFrameTest::guidedHintBar() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "guided");
    GuidedHintBar* hint = game(h)->hintBar();
    QVERIFY(shown(h, hint));
    QCOMPARE(hint->text()->text(), QStringLiteral("第 1 步：贴放电极片（没有电极片就没有心电和除颤）"));
    // Pads on, VF, compression quality 0.5, an IO line, 200 J, not charged.
    h.shell().act([](CaseRun& r) {
        r.pads = true;
        r.cprQuality = 0.5;
        r.io = true;
    });
    QCOMPARE(hint->text()->text(), QStringLiteral("第 4 步：选能量 → 点除颤按钮充能 → 放电"));
    // Inside the work area, clear of the controls below it.
    QVERIFY(game(h)->workArea()->geometry().contains(hint->geometry()));

    // A standard run hides the hint; a new guided run shows it again.
    h.shell().startFree("VF", "standard");
    QVERIFY(!shown(h, hint));
    h.shell().startFree("VF", "guided");
    QVERIFY(shown(h, hint));
    // Finishing the run and refreshing the snapshot hides the hint.
    h.run().finish("death", "脑死亡不可逆");
    h.shell().refreshSnapshot();
    QVERIFY(!shown(h, hint));
}

// Pressing the pads button starts a 5 s timed action. 125 frames are 2 s, so each frame is 16 ms
// and the bar reads 2/5 = 40 %. 200 more frames (3.2 s, 5.2 s in all) end the action and hide the
// bar.
void RunFrameTest::busyBarShowsTheTimedAction() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "standard");
    BusyBar* busy = game(h)->busyBar();
    QVERIFY(!shown(h, busy));
    QVERIFY(press(button(h, "game", "actPads")));
    QVERIFY(shown(h, busy));
    QCOMPARE(busy->text()->text(), QStringLiteral("贴放电极片 0%"));
    h.runFrames(125);  // 2 s of the 5 s it takes
    QCOMPARE(busy->text()->text(), QStringLiteral("贴放电极片 40%"));
    // The bar is 300 × 22 and centred on the work area within a pixel.
    QCOMPARE(busy->size(), QSize(300, 22));
    QVERIFY(std::abs(busy->geometry().center().x() - game(h)->workArea()->geometry().center().x()) <= 1);
    h.runFrames(200);
    QVERIFY(!shown(h, busy));
}

// Pads are attached and a charge forced ready so the shock can go. The flash then covers the whole
// game page, starts above half opacity and is gone within 2 s.
void RunFrameTest::shockFlashFades() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "standard");
    ShockFlash* flash = game(h)->flash();
    QVERIFY(!shown(h, flash));
    h.shell().act([](CaseRun& r) { r.attachPads(); });
    h.runFrames(400);
    h.shell().act([](CaseRun& r) { r.chargeReady = true; });
    h.shell().act([](CaseRun& r) { r.defibrillate(); });
    QVERIFY(h.shell().shockFlashUntil());
    QVERIFY(shown(h, flash));
    QCOMPARE(flash->geometry(), game(h)->rect());
    QVERIFY(flash->opacity() > 0.5);
    QTRY_VERIFY_WITH_TIMEOUT(!shown(h, flash), 2000);
}

// The toast sits 56 px from the top and is centred within a pixel. It is at most 70 % of the
// window wide, even for a 400-character message.
void RunFrameTest::toastSitsNearTheTop() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "standard");
    h.shell().toast("电极片已贴好，监护点亮", "ok");
    ToastView* toast = h.root->toastView();
    QCOMPARE(toast->y(), 56);
    QVERIFY(std::abs(toast->geometry().center().x() - h.root->rect().center().x()) <= 1);
    QVERIFY(toast->width() <= h.root->width() * 0.7);
    h.shell().toast(std::string(400, 'x'), "warn");
    QVERIFY(toast->width() <= h.root->width() * 0.7);
}

QTEST_MAIN(RunFrameTest)
#include "run_frame_test.moc"
