/*
 * Shows the records page: eight figure cells, a row for the run that ended last, the save slots
 * and the recent history, all filled by refresh from the shell's progress record, store and last
 * run. The constructor builds the fixed frame and empty containers, and each fill method then
 * rebuilds its own part; fillSaves and fillHistory first delete their previous rows through
 * clearRows. refresh runs at construction and on each entered call, the last-run row also follows
 * every screenChanged signal, and deleting a slot queues a fresh fillSaves.
 */
#include "ui/screens/records_screen.h"

#include "common/clock.h"
#include "common/rounding.h"
#include "storage/game_slots.h"
#include "ui/app_shell.h"
#include "ui/screens/page_parts.h"
#include "ui/screens/skip_link.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace orv::ui {

namespace {

// Shown in any figure cell whose source returns no value.
const QString kUnknown = QStringLiteral("—");
// Passed to recentHistory as the most rows the history list asks for.
constexpr std::size_t kHistoryRows = 20;

void clearRows(QWidget* box) {
    QLayout* rows = box->layout();
    // Taking index 0 until takeAt returns null empties the layout front to back. Each taken item's
    // widget is deleted with it; spacer items have none and delete a null pointer, which does
    // nothing.
    while (QLayoutItem* item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Used when a list has no rows; word wrap lets the long sentence fit a narrow column.
QLabel* emptyHint(const QString& text, QWidget* parent) {
    auto* hint = makeLabel(text, "emptyHint", parent);
    hint->setWordWrap(true);
    return hint;
}

// Grades: "D" failed in the bad colour, "S" in the ok colour, the rest in the text colour.
QString gradeTone(const std::string& grade) {
    if (grade == "D") return QStringLiteral("bad");
    if (grade == "S") return QStringLiteral("ok");
    return {};
}

}  // namespace

RecordsScreen::RecordsScreen(AppShell& shell, QWidget* parent) : ScreenPage(shell, parent) {
    setObjectName("statsScreen");
    auto* skip = new SkipLink(this);

    auto* content = new QWidget();
    content->setObjectName("statsContent");
    QVBoxLayout* column = makeCentredColumn(content, QMargins(32, 20, 32, 16));
    column->setSpacing(14);
    auto* title = makeHeading(QStringLiteral("战绩与存档"), content);
    column->addWidget(title);
    addCells(content, column);

    // The last-run row is kept as a member so fillLastRun can hide it when there is no run.
    lastRun_ = new QFrame(content);
    lastRun_->setObjectName("lastRunRow");
    auto* lastRow = new QHBoxLayout(lastRun_);
    lastRow->setContentsMargins(14, 10, 14, 10);
    lastRow->setSpacing(8);
    lastRow->addWidget(makeLabel(QStringLiteral("上一局"), "lastRunLabel", lastRun_));
    lastRunText_ = makeLabel({}, "lastRunText", lastRun_);
    lastRow->addWidget(lastRunText_, 1);
    auto* timeline = makeButton(QStringLiteral("时间轴复盘"), "lastTimeline", lastRun_);
    lastRow->addWidget(timeline);
    column->addWidget(lastRun_);

    // Its text is set by fillSaves, which puts the slot count in it.
    savesHeading_ = makeLabel({}, "sectionHeading", content);
    column->addWidget(savesHeading_);
    saves_ = new QWidget(content);
    saves_->setObjectName("slotList");
    auto* slotRows = new QVBoxLayout(saves_);
    slotRows->setContentsMargins(0, 0, 0, 0);
    slotRows->setSpacing(6);
    column->addWidget(saves_);

    column->addWidget(makeLabel(QStringLiteral("历史战绩"), "sectionHeading", content));
    history_ = new QWidget(content);
    history_->setObjectName("historyList");
    auto* historyRows = new QVBoxLayout(history_);
    historyRows->setContentsMargins(0, 0, 0, 0);
    historyRows->setSpacing(4);
    column->addWidget(history_);
    column->addStretch(1);
    skip->setTarget(title);

    QHBoxLayout* row = makeActionPage(this, content, "statsActions");
    auto* back = makeButton(QStringLiteral("返回"), "statsBack", this);
    row->addWidget(back);
    row->addStretch(1);
    // Raised so the skip link stays above the action row created after it.
    skip->raise();

    connect(back, &QPushButton::clicked, this, [this] { shell_.showScreen("menu"); });
    // openTimeline is only called while the shell has a last run.
    connect(timeline, &QPushButton::clicked, this, [this] {
        if (shell_.lastRun())
            shell_.openTimeline(shell_.lastRun(), "上一局时间轴 · " + shell_.state().lastRunName);
    });
    // A run that ends while the records are shown cannot happen (runs end on
    // the game screen), but the row follows the shell all the same.
    connect(&shell_, &AppShell::screenChanged, this, [this] { fillLastRun(); });
    // Runs after every container exists, since each fill method writes into them.
    refresh();
}

void RecordsScreen::addCells(QWidget* parent, QVBoxLayout* column) {
    struct Cell {
        const char* key;
        const char* caption;
    };
    // The order here is the grid order, four per row, so the eight cells make two rows.
    static constexpr Cell kCells[] = {
        {"statTotal", "总局数"},       {"statRate", "通关率"},
        {"statBest", "最高分"},        {"statAverage", "平均分"},
        {"statWins", "通关"},          {"statFailed", "抢救失败"},
        {"statAbandoned", "主动放弃"}, {"statDaily", "连续每日一练（天）"},
    };
    auto* grid = new QGridLayout();
    grid->setSpacing(10);
    int i = 0;
    for (const Cell& c : kCells) {
        auto* cell = new QFrame(parent);
        cell->setObjectName("statCell");
        auto* stack = new QVBoxLayout(cell);
        stack->setContentsMargins(14, 10, 14, 10);
        stack->setSpacing(2);
        auto* value = makeLabel(kUnknown, c.key, cell);
        value->setProperty("role", "statValue");
        stack->addWidget(value);
        stack->addWidget(makeLabel(qtext(c.caption), "statCaption", cell));
        // For example, statFailed is the sixth entry (i = 5), so it goes to row 1, column 1.
        grid->addWidget(cell, i / 4, i % 4);
        // The keys serve as object names and as the map keys fillFigures looks up; a key used
        // there but missing from this table would make figures_.at throw std::out_of_range.
        figures_[c.key] = value;
        ++i;
    }
    column->addLayout(grid);
}

void RecordsScreen::entered(QWidget*) {
    refresh();
}

void RecordsScreen::refresh() {
    fillFigures();
    fillLastRun();
    fillSaves();
    fillHistory();
}

void RecordsScreen::fillFigures() {
    // With no stats every history cell reads the dash; the daily streak has its own optional and
    // can show while they do not.
    const std::optional<HistoryStats> s = shell_.progress().historyStats();
    auto put = [this](const char* key, const QString& text) { figures_.at(key)->setText(text); };
    put("statTotal", s ? QString::number(s->total) : kUnknown);
    // Only the rate gets a "%" suffix; counts go through QString::number and the real-valued
    // figures through numberText.
    put("statRate", s ? numberText(s->rate) + QStringLiteral("%") : kUnknown);
    put("statBest", s ? numberText(s->best) : kUnknown);
    put("statAverage", s ? numberText(s->average) : kUnknown);
    put("statWins", s ? QString::number(s->wins) : kUnknown);
    put("statFailed", s ? QString::number(s->failed) : kUnknown);
    put("statAbandoned", s ? QString::number(s->abandoned) : kUnknown);
    const std::optional<DailyStatus> daily = shell_.progress().daily();
    put("statDaily", daily ? QString::number(daily->streak) : kUnknown);
}

void RecordsScreen::fillLastRun() {
    const auto& last = shell_.lastRun();
    // With no last run the whole row is hidden, and the label keeps its older text.
    lastRun_->setVisible(last != nullptr);
    if (!last) return;
    // The count is the number of entries in the run's timeline.
    lastRunText_->setText(QStringLiteral("· %1 · %2 个快照 · 已结束")
                              .arg(qtext(shell_.state().lastRunName))
                              .arg(last->timeline.size()));
}

void RecordsScreen::fillSaves() {
    // Old rows, including an earlier empty hint, are deleted before the slots are listed again.
    clearRows(saves_);
    const std::vector<storage::SaveSlot> saved = storage::listSlots(shell_.store());
    // The heading shows the count even when it is zero.
    savesHeading_->setText(QStringLiteral("存档（%1）").arg(saved.size()));
    if (saved.empty()) {
        saves_->layout()->addWidget(
            emptyHint(QStringLiteral("暂无存档。游戏内点顶栏「存档」即可保存当前进度。"), saves_));
        return;
    }
    const Clock& wall = shell_.wall();
    // Without a loadSave service every continue button is disabled, and the click handler checks
    // it again before calling.
    const bool canLoad = static_cast<bool>(shell_.services().modes.loadSave);
    for (const storage::SaveSlot& slot : saved) {
        auto* row = new QFrame(saves_);
        row->setObjectName("slotRow");
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 8, 10, 8);
        line->setSpacing(8);
        line->addWidget(makeLabel(qtext(slot.caseName), "slotName", row));
        // The offset is asked for at the save's own instant, so the shown local time uses the
        // offset that held then.
        const auto at = static_cast<std::int64_t>(slot.savedAt);
        auto* info = makeLabel(QStringLiteral("· %1 · 第 %2 秒 · %3")
                                   .arg(qtext(slot.difficulty), numberText(roundHalfUp(slot.t)),
                                        localDateTimeText(slot.savedAt, wall.utcOffsetMinutes(at))),
                               "slotInfo", row);
        line->addWidget(info, 1);
        auto* resume = makeButton(QStringLiteral("继续"), "slotContinue", row);
        resume->setEnabled(canLoad);
        auto* remove = makeButton(QStringLiteral("删除"), "slotDelete", row);
        remove->setProperty("role", "danger");
        line->addWidget(resume);
        line->addWidget(remove);
        saves_->layout()->addWidget(row);

        const std::string id = slot.id;
        // The slot is captured by value, so the handler holds its own copy of the row's data.
        connect(resume, &QPushButton::clicked, this, [this, slot] {
            if (const auto& loadSave = shell_.services().modes.loadSave) loadSave(shell_, slot);
        });
        // Deleting rebuilds the rows, this button with them: the rebuild waits
        // until the click has been handled.
        connect(remove, &QPushButton::clicked, this, [this, id] {
            // The slot is removed from the store at once; only the rebuild of the rows is queued.
            storage::deleteSlot(shell_.store(), id);
            QMetaObject::invokeMethod(this, &RecordsScreen::fillSaves, Qt::QueuedConnection);
        });
    }
}

void RecordsScreen::fillHistory() {
    clearRows(history_);
    // At most kHistoryRows lines are requested.
    const std::vector<HistoryLine> lines = shell_.progress().recentHistory(kHistoryRows);
    if (lines.empty()) {
        history_->layout()->addWidget(
            emptyHint(QStringLiteral("还没有记录。完成一局后会自动记入。"), history_));
        return;
    }
    const Clock& wall = shell_.wall();
    for (const HistoryLine& h : lines) {
        auto* row = new QFrame(history_);
        row->setObjectName("historyRow");
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 6, 14, 6);
        line->setSpacing(10);
        auto* grade = makeLabel(qtext(h.grade), "historyGrade", row);
        setStyleMark(grade, "tone", gradeTone(h.grade));
        line->addWidget(grade);
        line->addWidget(makeLabel(qtext(h.caseName), "historyName", row));
        // As with the saves, the date's offset is taken at the run's own time.
        const auto at = static_cast<std::int64_t>(h.date);
        line->addWidget(makeLabel(QStringLiteral("%1 · %2 分 · %3s · %4")
                                      .arg(qtext(h.difficulty), numberText(h.total), numberText(h.t),
                                           localDateText(h.date, wall.utcOffsetMinutes(at))),
                                  "historyInfo", row),
                        1);
        history_->layout()->addWidget(row);
    }
}

}  // namespace orv::ui
