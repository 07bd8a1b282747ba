// The records screen: figures, the run that ended last, the save slots and
// the history.

#include "screen_probe.h"

#include "storage/game_slots.h"

#include <QCoreApplication>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::testing;

namespace {

// Opens the records screen in a ShellHarness whose store, clock and progress source the test fills
// beforehand, and reads its labels by object name. kCellNames fixes the order in which cells reads
// the eight figure cells, so the expected lists line up with it index by index. addSlot writes a
// save slot stamped with the harness clock and then moves that clock on one minute, so slots added
// one after another get distinct, rising save times. Tests that need data before the shell exists
// pass a setup lambda to the harness, in which they can also set customize to replace the shell's
// services.
const QStringList kCellNames = {"statTotal", "statRate",   "statBest",      "statAverage",
                                "statWins",  "statFailed", "statAbandoned", "statDaily"};

QStringList cells(ShellHarness& h) {
    QStringList out;
    for (const QString& name : kCellNames)
        out << label(h, "stats", name)->text();
    return out;
}

// Each slot is a VF save at the standard difficulty with a small JSON body; only the name and the
// time in the case differ.
void addSlot(ShellHarness& h, const std::string& caseName, double t) {
    storage::SaveSlot s;
    s.caseId = "VF";
    s.caseName = caseName;
    s.difficulty = "标准";
    s.t = t;
    s.savedAt = static_cast<double>(h.wall.nowMs());
    s.data = Json::parse(R"({"rhythm":"VF"})");
    storage::addSlot(h.store, h.wall, s);
    // Advancing 60 000 ms per slot makes the two save stamps in the listing test differ by exactly
    // one minute.
    h.wall.advance(60'000);
}

// Every widget on the stats page with that object name, searching all descendants.
QList<QWidget*> rows(ShellHarness& h, const char* name) {
    return page(h, "stats")->findChildren<QWidget*>(name);
}

}  // namespace

class RecordsScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void withoutARecordItShowsEmptyStates();
    void lastRunRowAppearsOnceARunHasEnded();
    void savesAreListedNewestFirstAndCanBeContinuedOrDeleted();
    void figuresAndHistoryComeFromTheRecord();
    void backReturnsToTheMenu();
};

void RecordsScreenTest::withoutARecordItShowsEmptyStates() {
    ShellHarness h;
    h.root->show();
    QVERIFY(press(button(h, "menu", "quickStats")));
    QCOMPARE(currentPage(h), QStringLiteral("statsScreen"));
    QCOMPARE(label(h, "stats", "screenHeading")->text(), QStringLiteral("战绩与存档"));
    // An empty record shows a dash in each of the eight cells.
    QCOMPARE(cells(h), QStringList(8, QStringLiteral("—")));
    QCOMPARE(texts(page(h, "stats")->findChildren<QLabel*>("statCaption")),
             QStringList({"总局数", "通关率", "最高分", "平均分", "通关", "抢救失败", "主动放弃",
                          "连续每日一练（天）"}));
    const QStringList headings = texts(page(h, "stats")->findChildren<QLabel*>("sectionHeading"));
    QCOMPARE(headings, QStringList({"存档（0）", "历史战绩"}));
    QCOMPARE(texts(page(h, "stats")->findChildren<QLabel*>("emptyHint")),
             QStringList(
                 {"暂无存档。游戏内点顶栏「存档」即可保存当前进度。", "还没有记录。完成一局后会自动记入。"}));
    // No run has ended yet, so the last-run row stays hidden.
    QVERIFY(!child<QWidget>(h, "stats", "lastRunRow")->isVisibleTo(page(h, "stats")));
}

void RecordsScreenTest::lastRunRowAppearsOnceARunHasEnded() {
    ShellHarness h;
    h.root->show();
    h.shell().startFree("VF", "standard");
    h.runFrames(20);
    h.shell().leaveRun();
    h.shell().showScreen("stats");
    // Leaving a run is not an outcome.
    QVERIFY(!child<QWidget>(h, "stats", "lastRunRow")->isVisibleTo(page(h, "stats")));

    h.shell().startFree("VF", "standard");
    h.runFrames(20);
    // Finishing the second run with an outcome is what makes it the last run.
    h.run().finish("death", "脑死亡不可逆");
    h.frame();
    // Switching away and back enters the stats screen again after the run has ended.
    h.shell().showScreen("menu");
    h.shell().showScreen("stats");
    QVERIFY(child<QWidget>(h, "stats", "lastRunRow")->isVisibleTo(page(h, "stats")));
    QCOMPARE(label(h, "stats", "lastRunLabel")->text(), QStringLiteral("上一局"));
    QCOMPARE(label(h, "stats", "lastRunText")->text(),
             QStringLiteral("· 心室颤动 · %1 个快照 · 已结束").arg(h.shell().lastRun()->timeline.size()));
    // A non-empty timeline keeps the count above from being a trivial zero.
    QVERIFY(!h.shell().lastRun()->timeline.empty());
    QVERIFY(press(button(h, "stats", "lastTimeline")));
    QCOMPARE(h.shell().overlay(), std::string("timeline"));
    QCOMPARE(h.shell().timelineTitle(), std::string("上一局时间轴 · 心室颤动"));
    // The timeline overlay shows the very run the shell holds as its last run, the same object.
    QCOMPARE(h.shell().timelineRun(), h.shell().lastRun());
}

void RecordsScreenTest::savesAreListedNewestFirstAndCanBeContinuedOrDeleted() {
    std::vector<std::string> loaded;
    // The slots are saved before the shell is built, VF first, then the infarction case one minute
    // later.
    ShellHarness h([&loaded](ShellHarness& self) {
        addSlot(self, "心室颤动", 95.4);
        addSlot(self, "急性心肌梗死", 41);
        self.customize = [&loaded](ShellServices& s) {
            // The loader is replaced so a continue press only records the slot's case name.
            s.modes.loadSave = [&loaded](AppShell&, const storage::SaveSlot& slot) {
                loaded.push_back(slot.caseName);
            };
        };
    });
    h.root->show();
    h.shell().showScreen("stats");
    QCOMPARE(texts(page(h, "stats")->findChildren<QLabel*>("sectionHeading")).front(),
             QStringLiteral("存档（2）"));
    // Newest first: the slot saved second is listed at the top.
    QCOMPARE(texts(page(h, "stats")->findChildren<QLabel*>("slotName")),
             QStringList({"急性心肌梗死", "心室颤动"}));
    QCOMPARE(
        texts(page(h, "stats")->findChildren<QLabel*>("slotInfo")),
        QStringList({"· 标准 · 第 41 秒 · 2025/6/15 15:07:40", "· 标准 · 第 95 秒 · 2025/6/15 15:06:40"}));

    // Row 1 is the older VF slot, so continuing it hands exactly that slot to the loader.
    QVERIFY(press(rows(h, "slotRow")[1]->findChild<QAbstractButton*>("slotContinue")));
    QCOMPARE(loaded, std::vector<std::string>{"心室颤动"});

    // Row 0, the newer slot, is deleted; events are processed so the page shows the change before
    // it is read.
    QVERIFY(press(rows(h, "slotRow")[0]->findChild<QAbstractButton*>("slotDelete")));
    QCoreApplication::processEvents();
    QCOMPARE(storage::listSlots(h.store).size(), std::size_t(1));
    QCOMPARE(texts(page(h, "stats")->findChildren<QLabel*>("slotName")), QStringList({"心室颤动"}));
    QCOMPARE(texts(page(h, "stats")->findChildren<QLabel*>("sectionHeading")).front(),
             QStringLiteral("存档（1）"));
}

void RecordsScreenTest::figuresAndHistoryComeFromTheRecord() {
    auto progress = std::make_shared<FakeProgress>();
    // With these figures the cells read 12, 67%, 94, 78, 8, 3, 1 and the streak of 4, so only the
    // rate gains a percent sign.
    progress->stats = HistoryStats{12, 8, 3, 1, 67, 94, 78};
    progress->dailyStatus = DailyStatus{4, false};
    // 25 entries, of which the first three are then replaced by distinct grades.
    for (int i = 0; i < 25; ++i)
        progress->history.push_back({"B", "心房颤动", "引导", 70, 100, 1.7e12});
    progress->history[0] = {"A", "心室颤动", "标准", 86, 212, 1749900000000};
    progress->history[1] = {"S", "急性心肌梗死", "专家", 94, 305, 1749800000000};
    progress->history[2] = {"D", "心脏停搏", "考核", 31, 180, 1749700000000};
    ShellHarness h([progress](ShellHarness& self) {
        self.customize = [progress](ShellServices& s) { s.progress = progress; };
    });
    h.root->show();
    h.shell().showScreen("stats");
    QCOMPARE(cells(h), QStringList({"12", "67%", "94", "78", "8", "3", "1", "4"}));
    const QList<QLabel*> grades = page(h, "stats")->findChildren<QLabel*>("historyGrade");
    // Only 20 of the 25 entries are listed.
    QCOMPARE(grades.size(), 20);
    QCOMPARE(grades[0]->text(), QStringLiteral("A"));
    // Grade A gets no tone, S gets ok and D gets bad.
    QCOMPARE(grades[0]->property("tone").toString(), QString());
    QCOMPARE(grades[1]->property("tone").toString(), QStringLiteral("ok"));
    QCOMPARE(grades[2]->property("tone").toString(), QStringLiteral("bad"));
    QCOMPARE(page(h, "stats")->findChildren<QLabel*>("historyName").front()->text(),
             QStringLiteral("心室颤动"));
    QCOMPARE(page(h, "stats")->findChildren<QLabel*>("historyInfo").front()->text(),
             QStringLiteral("标准 · 86 分 · 212s · 2025/6/14"));
}

void RecordsScreenTest::backReturnsToTheMenu() {
    ShellHarness h;
    h.root->show();
    h.shell().showScreen("stats");
    // Back returns from the records screen to the menu.
    QVERIFY(press(button(h, "stats", "statsBack")));
    QCOMPARE(currentPage(h), QStringLiteral("menuScreen"));
}

QTEST_MAIN(RecordsScreenTest)
#include "records_screen_test.moc"
