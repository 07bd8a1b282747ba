// The home screen: its call to action, entries, status card, footer and the
// skip link every screen has.

#include "screen_probe.h"

#include "storage/game_slots.h"
#include "ui/screens/card_button.h"
#include "ui/screens/skip_link.h"

#include <QApplication>
#include <QCoreApplication>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::testing;

namespace {

// Builds a slot saved at the harness's wall start time. t is seconds into the run, shown as a
// whole second on the call to action, so 41.5 reads as 42.
storage::SaveSlot slot(const std::string& caseName, double t, const std::string& difficulty) {
    storage::SaveSlot s;
    s.caseId = "VF";
    s.caseName = caseName;
    s.difficulty = difficulty;
    s.t = t;
    s.savedAt = ShellHarness::kWallStart;
    s.data = Json::parse(R"({"rhythm":"VF"})");
    return s;
}

// Returns the first two text lines of the hero call-to-action card on the menu page.
QStringList ctaLines(ShellHarness& h) {
    auto* cta = child<CardButton>(h, "menu", "heroCta");
    return {cta->line(0)->text(), cta->line(1)->text()};
}

}  // namespace

// Checks the home screen through widget object names: the call to action, where each entry leads,
// how the status card reflects progress data, the fixed texts, and every screen's skip link.
class HomeScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void firstStartOffersTheTutorial();
    void aSaveOffersToContinueIt();
    void continuingNeedsTheRestoreOperation();
    void entriesOpenTheirScreenOrOverlay_data();
    void entriesOpenTheirScreenOrOverlay();
    void runModeEntriesCallTheirMode_data();
    void runModeEntriesCallTheirMode();
    void statusCardWithoutARecordShowsEmptyStates();
    void statusCardShowsTheRecord();
    void headerHeroAndFooterTexts();
    void skipLinkMovesTheFocusToTheMainContent_data();
    void skipLinkMovesTheFocusToTheMainContent();
};

// With no save, the call to action starts the tutorial: a game on VF at guided difficulty with the
// tutorial active.
void HomeScreenTest::firstStartOffersTheTutorial() {
    ShellHarness h;
    h.root->show();
    QCOMPARE(ctaLines(h), QStringList({"开始新手引导", "15 步 · 带小测验 · 随时查术语"}));
    QVERIFY(press(button(h, "menu", "heroCta")));
    QCOMPARE(h.shell().state().screen, std::string("game"));
    QVERIFY(h.shell().state().tutorial.active);
    QCOMPARE(h.run().rhythm, std::string("VF"));
    QCOMPARE(h.run().difficulty, std::string("guided"));
}

void HomeScreenTest::aSaveOffersToContinueIt() {
    std::vector<std::string> loaded;
    // The hook replaces the loadSave mode, so a press records the slot's case name instead of
    // restoring the run.
    ShellHarness h([&loaded](ShellHarness& self) {
        self.customize = [&loaded](ShellServices& s) {
            s.modes.loadSave = [&loaded](AppShell&, const storage::SaveSlot& slot) {
                loaded.push_back(slot.caseName);
            };
        };
    });
    h.root->show();
    QCOMPARE(ctaLines(h).front(), QStringLiteral("开始新手引导"));

    // A save made since start-up shows the next time the menu opens.
    storage::addSlot(h.store, h.wall, slot("心室颤动", 12, "引导"));
    // The wall clock moves 1000 ms between the two saves, and the call to action picks the second
    // one.
    h.wall.advance(1000);
    storage::addSlot(h.store, h.wall, slot("急性心肌梗死", 41.5, "标准"));
    // Leaving and reopening the menu makes it read the store again. At start-up it still offered
    // the tutorial.
    h.shell().showScreen("stats");
    h.shell().showScreen("menu");
    QCOMPARE(ctaLines(h), QStringList({"继续抢救", "急性心肌梗死 · 第 42 秒 · 标准"}));
    QVERIFY(press(button(h, "menu", "heroCta")));
    QCOMPARE(loaded, std::vector<std::string>{"急性心肌梗死"});
    QCOMPARE(h.shell().state().screen, std::string("menu"));  // the restore itself is the mode's
}

void HomeScreenTest::continuingNeedsTheRestoreOperation() {
    ShellHarness h(
        [](ShellHarness& self) { storage::addSlot(self.store, self.wall, slot("心脏停搏", 8, "专家")); });
    h.root->show();
    QCOMPARE(ctaLines(h), QStringList({"继续抢救", "心脏停搏 · 第 8 秒 · 专家"}));
    QVERIFY(!button(h, "menu", "heroCta")->isEnabled());
}

// Each row names an entry button and where it leads: either its own screen with no overlay, or the
// menu with that overlay open over it.
void HomeScreenTest::entriesOpenTheirScreenOrOverlay_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("overlay");
    QTest::newRow("header 学习") << "homeLearn"
                                 << "menu"
                                 << "learn";
    QTest::newRow("header 设置") << "homeSettings"
                                 << "menu"
                                 << "settings";
    QTest::newRow("hero 进入病例库") << "heroCases"
                                     << "cases"
                                     << "";
    QTest::newRow("tile 病例库") << "tileCases"
                                 << "cases"
                                 << "";
    QTest::newRow("tile 学习中心") << "tileLearn"
                                   << "menu"
                                   << "learn";
    QTest::newRow("tile 成长与进度") << "tileProgress"
                                     << "menu"
                                     << "progress";
    QTest::newRow("tile 多人 / 社交") << "tileSocial"
                                      << "menu"
                                      << "social";
    QTest::newRow("quick 自定义推演") << "quickFree"
                                      << "pick"
                                      << "";
    QTest::newRow("quick 战绩与存档") << "quickStats"
                                      << "stats"
                                      << "";
    QTest::newRow("quick 平台与诊断") << "quickPlatform"
                                      << "menu"
                                      << "platform";
    QTest::newRow("quick 术语与操作速查") << "quickTerms"
                                          << "menu"
                                          << "term";
}

void HomeScreenTest::entriesOpenTheirScreenOrOverlay() {
    QFETCH(QString, entry);
    QFETCH(QString, screen);
    QFETCH(QString, overlay);
    ShellHarness h;
    h.root->show();
    QVERIFY(press(button(h, "menu", entry)));
    QCOMPARE(QString::fromStdString(h.shell().state().screen), screen);
    QCOMPARE(QString::fromStdString(h.shell().overlay()), overlay);
    // The terms entry also points the term overlay at the 'cpr' key.
    if (overlay == QLatin1String("term")) QCOMPARE(h.shell().state().termKey, std::string("cpr"));
}

void HomeScreenTest::runModeEntriesCallTheirMode_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("mode");
    QTest::newRow("每日一练") << "quickDaily"
                              << "daily";
    QTest::newRow("无尽模式") << "quickEndless"
                              << "endless";
    QTest::newRow("限时挑战") << "quickChallenge"
                              << "timed";
}

void HomeScreenTest::runModeEntriesCallTheirMode() {
    QFETCH(QString, entry);
    QFETCH(QString, mode);
    {
        // A harness with no run modes leaves these entries disabled. The block ends its life
        // before the next harness is built.
        ShellHarness bare;
        bare.root->show();
        QVERIFY(!button(bare, "menu", entry)->isEnabled());
    }
    QStringList called;
    // Each mode hook records its own name, so exactly one call, to the row's mode, is expected.
    ShellHarness h([&called](ShellHarness& self) {
        self.customize = [&called](ShellServices& s) {
            s.modes.startDaily = [&called](AppShell&) { called << "daily"; };
            s.modes.startEndless = [&called](AppShell&) { called << "endless"; };
            s.modes.startTimed = [&called](AppShell&) { called << "timed"; };
        };
    });
    h.root->show();
    QVERIFY(press(button(h, "menu", entry)));
    QCOMPARE(called, QStringList{mode});
}

void HomeScreenTest::statusCardWithoutARecordShowsEmptyStates() {
    ShellHarness h;
    h.root->show();
    for (const char* cell : {"statusStreak", "statusRate", "statusBest"})
        QCOMPARE(label(h, "menu", cell)->text(), QStringLiteral("—"));
    // The harness answers due cards: none are due.
    QCOMPARE(label(h, "menu", "statusDue")->text(), QStringLiteral("0"));
    // With nothing due and no daily status, the review button and the daily line are hidden,
    // checked relative to the menu page.
    QVERIFY(!button(h, "menu", "statusReview")->isVisibleTo(page(h, "menu")));
    QVERIFY(!label(h, "menu", "statusDaily")->isVisibleTo(page(h, "menu")));
    QCOMPARE(label(h, "menu", "statusRecent")->text(), QStringLiteral("最近一局：还没有记录"));
    QCOMPARE(label(h, "menu", "statusToday")->text(), QStringLiteral("今日"));
    QCOMPARE(label(h, "menu", "statusDate")->text(), QStringLiteral("2025/6/15"));
    QCOMPARE(texts(page(h, "menu")->findChildren<QLabel*>("statusCaption")),
             QStringList({"无差错连击", "待复习", "通关率", "最高分"}));
    QCOMPARE(child<QWidget>(h, "menu", "statusCard")->accessibleName(), QStringLiteral("今日状态"));
    // Without case and term counts, the lede and the cases tile drop the count prefix that the
    // next test shows.
    QCOMPARE(label(h, "menu", "heroLede")->text(),
             QStringLiteral("五维评分与逐步复盘，零基础也能从第一次按压开始。"));
    QCOMPARE(child<CardButton>(h, "menu", "tileCases")->line(2)->text(),
             QStringLiteral("模块 / 标签 / 场景筛选"));
}

void HomeScreenTest::statusCardShowsTheRecord() {
    // The FakeProgress is shared with the hook, so a later change to it is seen the next time the
    // menu reads it.
    auto progress = std::make_shared<FakeProgress>();
    progress->cases = 48;
    progress->terms = 326;
    progress->stats = HistoryStats{12, 8, 3, 1, 67, 94, 78};
    // The recent line is built from the entry with grade A and score 86, as case name, grade and
    // score.
    progress->history = {{"A", "心室颤动", "标准", 86, 212, 1.7499e12},
                         {"D", "心脏停搏", "考核", 31, 180, 1.7e12}};
    progress->dailyStatus = DailyStatus{4, true};
    progress->streak = 3;
    ShellHarness h([progress](ShellHarness& self) {
        // dueCards on the recorder feeds both the due cell and the count on the review button.
        self.rec.dueCards = 5;
        self.customize = [progress](ShellServices& s) { s.progress = progress; };
    });
    h.root->show();
    QCOMPARE(label(h, "menu", "statusStreak")->text(), QStringLiteral("3"));
    QCOMPARE(label(h, "menu", "statusDue")->text(), QStringLiteral("5"));
    QCOMPARE(label(h, "menu", "statusRate")->text(), QStringLiteral("67%"));
    QCOMPARE(label(h, "menu", "statusBest")->text(), QStringLiteral("94"));
    QCOMPARE(label(h, "menu", "statusDaily")->text(), QStringLiteral("每日一练连练 4 · 今日 · 今天已完成"));
    QCOMPARE(label(h, "menu", "statusRecent")->text(), QStringLiteral("最近一局：心室颤动 · A · 86 分"));
    QCOMPARE(label(h, "menu", "heroLede")->text(),
             QStringLiteral("48 个真实病例 · 326 条术语 · 五维评分与逐步复盘，零基础也能从第一次按压开始。"));
    QCOMPARE(child<CardButton>(h, "menu", "tileCases")->line(2)->text(),
             QStringLiteral("48 · 模块 / 标签 / 场景筛选"));
    auto* review = button(h, "menu", "statusReview");
    QCOMPARE(review->text(), QStringLiteral("复习错题卡 5 →"));
    // Pressing review opens the srs overlay.
    QVERIFY(press(review));
    QCOMPARE(h.shell().overlay(), std::string("srs"));

    // Today's daily case not done: the line stops at "今日".
    progress->dailyStatus = DailyStatus{2, false};
    // Switching away and back makes the menu read the changed dailyStatus from the shared
    // FakeProgress.
    h.shell().showScreen("stats");
    h.shell().showScreen("menu");
    QCOMPARE(label(h, "menu", "statusDaily")->text(), QStringLiteral("每日一练连练 2 · 今日"));
}

void HomeScreenTest::headerHeroAndFooterTexts() {
    // The footer shows the application version, so it must be set before the harness builds the
    // shell.
    QCoreApplication::setApplicationVersion(QStringLiteral("0.4.8"));
    ShellHarness h;
    h.root->show();
    QCOMPARE(label(h, "menu", "brandName")->text(), QStringLiteral("Vitalmark"));
    QCOMPARE(label(h, "menu", "brandCaption")->text(), QStringLiteral("VITALMARK"));
    QCOMPARE(label(h, "menu", "heroEyebrow")->text(), QStringLiteral("教学模拟 · 专业术语不改写"));
    QCOMPARE(label(h, "menu", "heroLine1")->text(), QStringLiteral("在监护仪响起之前，"));
    QCOMPARE(label(h, "menu", "heroLine2")->text(), QStringLiteral("先学会怎么救。"));
    QCOMPARE(button(h, "menu", "heroCases")->text(), QStringLiteral("进入病例库 →"));
    QCOMPARE(label(h, "menu", "footerNote")->text(),
             QStringLiteral("教学模拟用途，不构成医疗建议 · 术语与剂量遵循 AHA 2020 / ERC 2021"));
    QCOMPARE(label(h, "menu", "footerVersion")->text(), QStringLiteral("v0.4.8 · 离线可用"));
    QCOMPARE(child<QWidget>(h, "menu", "homeTiles")->accessibleName(), QStringLiteral("主要入口"));
    QCOMPARE(child<QWidget>(h, "menu", "homeQuick")->accessibleName(), QStringLiteral("快捷入口"));
    QStringList quick;
    // Quick entries are the CardButtons whose role property is 'quick'. Each one contributes its
    // icon line joined to its title line, in the order findChildren returns them.
    for (CardButton* b : page(h, "menu")->findChildren<CardButton*>()) {
        if (b->property("role") == QStringLiteral("quick")) quick << b->line(0)->text() + b->line(1)->text();
    }
    QCOMPARE(quick, QStringList({"📅每日一练", "♾无尽模式", "⏱限时挑战", "🎛自定义推演", "🏆战绩与存档",
                                 "🧰平台与诊断", "📖术语与操作速查"}));
}

void HomeScreenTest::skipLinkMovesTheFocusToTheMainContent_data() {
    // The same skip link check runs on every screen listed, the game screen included.
    QTest::addColumn<QString>("screen");
    for (const char* s : {"menu", "pick", "stats", "cases", "game"})
        QTest::newRow(s) << s;
}

void HomeScreenTest::skipLinkMovesTheFocusToTheMainContent() {
    QFETCH(QString, screen);
    ShellHarness h;
    h.root->show();
    h.root->activateWindow();
    // Focus checks need a window that is really active, so the test waits for the platform to
    // report it.
    QVERIFY(QTest::qWaitForWindowActive(h.root.get()));
    const std::string key = screen.toStdString();
    if (key == "game") {
        // The game screen is reached by starting a free run, so it has a run to show.
        h.shell().startFree("VF", "standard");
    } else {
        h.shell().showScreen(key);
    }
    auto* skip = child<SkipLink>(h, key.c_str(), "skipLink");
    QVERIFY(skip);
    QCOMPARE(skip->text(), QStringLiteral("跳到主要内容"));
    QVERIFY(skip->target());
    // Out of sight until the keyboard reaches it.
    QVERIFY(!page(h, key.c_str())->rect().intersects(skip->geometry()));
    // The window's first focus may already rest on it, unseen; the keyboard brings it out.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    // TabFocusReason marks the focus as coming from the keyboard, which is what brings the link
    // into the page's visible area.
    skip->setFocus(Qt::TabFocusReason);
    QVERIFY(page(h, key.c_str())->rect().contains(skip->geometry()));
    // Space activates the link: focus jumps to its target, and the link, now unfocused, leaves the
    // visible area again.
    QTest::keyClick(skip, Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), skip->target());
    QVERIFY(!page(h, key.c_str())->rect().intersects(skip->geometry()));
}

QTEST_MAIN(HomeScreenTest)
#include "home_screen_test.moc"
