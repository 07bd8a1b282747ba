/*
 * Builds the home screen's status card and fills it from the shell. The constructor lays out a
 * date header, a two-column grid of four figure cells, a daily-streak line, a review button and a
 * newest-run line. It keeps a pointer to each label that changes, so refresh only rewrites texts
 * and never rebuilds widgets. The constructor calls refresh once, so the card holds data from its
 * first paint. Any figure whose progress source or service hook answers nothing falls back to
 * kUnknown.
 */
#include "ui/screens/status_card.h"

#include "common/clock.h"
#include "ui/app_shell.h"
#include "ui/screens/page_parts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace orv::ui {

namespace {

// The dash shown for any figure that is not known; addCell also starts every value label with it
// until refresh runs.
const QString kUnknown = QStringLiteral("—");

// One figure over its caption.
QLabel* addCell(QGridLayout* grid, int index, const char* valueName, const QString& caption,
                QWidget* parent) {
    auto* cell = new QFrame(parent);
    cell->setObjectName("statusCell");
    auto* stack = new QVBoxLayout(cell);
    stack->setContentsMargins(10, 6, 10, 6);
    stack->setSpacing(2);
    auto* value = makeLabel(kUnknown, valueName, cell);
    value->setProperty("role", "statusValue");
    stack->addWidget(value);
    auto* label = makeLabel(caption, "statusCaption", cell);
    stack->addWidget(label);
    // Index fills the grid row by row in two columns: 0→(0,0), 1→(0,1), 2→(1,0), 3→(1,1).
    grid->addWidget(cell, index / 2, index % 2);
    // Returns the value label rather than the cell, since refresh only ever changes the figure;
    // the caption stays fixed.
    return value;
}

// An empty optional gives the dash; any present value, zero included, goes through numberText.
QString figure(std::optional<double> v) {
    return v ? numberText(*v) : kUnknown;
}

}  // namespace

StatusCard::StatusCard(AppShell& shell, QWidget* parent) : QFrame(parent), shell_(shell) {
    setObjectName("statusCard");
    setAccessibleName(QStringLiteral("今日状态"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    auto* head = new QHBoxLayout();
    head->addWidget(makeLabel(QStringLiteral("今日"), "statusToday", this));
    head->addStretch(1);
    date_ = makeLabel({}, "statusDate", this);
    head->addWidget(date_);
    column->addLayout(head);

    auto* grid = new QGridLayout();
    grid->setSpacing(8);
    streak_ = addCell(grid, 0, "statusStreak", QStringLiteral("无差错连击"), this);
    due_ = addCell(grid, 1, "statusDue", QStringLiteral("待复习"), this);
    rate_ = addCell(grid, 2, "statusRate", QStringLiteral("通关率"), this);
    best_ = addCell(grid, 3, "statusBest", QStringLiteral("最高分"), this);
    column->addLayout(grid);

    daily_ = makeLabel({}, "statusDaily", this);
    column->addWidget(daily_);
    review_ = makeButton({}, "statusReview", this);
    column->addWidget(review_, 0, Qt::AlignLeft);
    column->addStretch(1);
    recent_ = makeLabel({}, "statusRecent", this);
    recent_->setWordWrap(true);
    column->addWidget(recent_);

    connect(review_, &QPushButton::clicked, this, [this] { shell_.openOverlay("srs"); });
    refresh();
}

void StatusCard::refresh() {
    const Clock& wall = shell_.wall();
    const std::int64_t now = wall.nowMs();
    date_->setText(localDateText(static_cast<double>(now), wall.utcOffsetMinutes(now)));

    const ProgressSource& progress = shell_.progress();
    const std::optional<int> streak = progress.noMistakeStreak();
    // The int streak is widened to optional<double> only because figure takes doubles; an unknown
    // streak stays nullopt and reads as the dash.
    streak_->setText(figure(streak ? std::optional<double>(*streak) : std::nullopt));

    const auto& dueHook = shell_.services().dueMistakeCards;
    // A missing hook counts as unknown rather than zero, so the cell reads the dash and the review
    // button stays hidden.
    const std::optional<int> due = dueHook ? std::optional<int>(dueHook()) : std::nullopt;
    due_->setText(figure(due ? std::optional<double>(*due) : std::nullopt));
    // The button shows only for a positive count; e.g. due = 3 gives "复习错题卡 3 →", while 0 or
    // unknown hides it and leaves its old text untouched.
    review_->setVisible(due && *due > 0);
    if (due && *due > 0) review_->setText(QStringLiteral("复习错题卡 %1 →").arg(*due));

    const std::optional<HistoryStats> stats = progress.historyStats();
    // The percent sign is appended to stats->rate as given; no scaling happens here.
    rate_->setText(stats ? numberText(stats->rate) + QStringLiteral("%") : kUnknown);
    best_->setText(stats ? numberText(stats->best) : kUnknown);

    const std::optional<DailyStatus> daily = progress.daily();
    // The daily line is hidden when the record is unknown or the streak is 0, and its text is only
    // rewritten while it is shown.
    const bool showDaily = daily && daily->streak > 0;
    daily_->setVisible(showDaily);
    if (showDaily) {
        QString line = QStringLiteral("每日一练连练 %1 · 今日").arg(daily->streak);
        if (daily->doneToday) line += QStringLiteral(" · 今天已完成");
        daily_->setText(line);
    }

    // Only the newest line is asked for; an empty answer gives the "no record yet" text instead of
    // a blank.
    const std::vector<HistoryLine> newest = progress.recentHistory(1);
    if (newest.empty()) {
        recent_->setText(QStringLiteral("最近一局：还没有记录"));
    } else {
        const HistoryLine& h = newest.front();
        recent_->setText(QStringLiteral("最近一局：%1 · %2 · %3 分")
                             .arg(qtext(h.caseName), qtext(h.grade), numberText(h.total)));
    }
}

}  // namespace orv::ui
