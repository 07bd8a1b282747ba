/*
 * Builds the result card's scrolling body from the shell's finished run and score, and wires the
 * footer buttons to the shell's operations. The constructor makes the scroll area and footer once.
 * rebuild throws away the previous body, then calls the add* builders in a fixed order, each
 * appending to column_, and finally hands the body to the scroll area and refreshes the footer.
 * postCare_ and postCareDone_ point into the body, so they are cleared on every rebuild and set
 * again only when the outcome calls for them. The shell's postCareChanged signal rewrites only the
 * done line's text, and panel resizes are passed on as contentResized.
 */
#include "ui/screens/result_card.h"

#include "assessment/post_care.h"
#include "common/rounding.h"
#include "content/difficulties.h"
#include "content/post_care.h"
#include "content/rhythms.h"
#include "ui/app_shell.h"
#include "ui/screens/flow_layout.h"
#include "ui/screens/log_lines.h"
#include "ui/screens/page_parts.h"
#include "ui/screens/post_care_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {

// The log section shows at most this many of the latest entries.
constexpr std::size_t kLogLines = 40;

// An unknown key still shows, as its raw text.
QString difficultyLabel(const std::string& key) {
    const content::DifficultyDef* d = content::findDifficulty(key);
    return d ? qtext(d->label) : qtext(key);
}

// A selected case's name wins. A free run uses its rhythm's name, or the raw rhythm key when no
// rhythm matches.
QString runName(const AppShell& shell) {
    if (shell.state().selectedCase) return qtext(shell.state().selectedCase->name);
    const content::RhythmInfo* info = content::findRhythm(shell.state().rhythmKey);
    return info ? qtext(info->name) : qtext(shell.state().rhythmKey);
}

// A bar filled to `share` (0..1) of its width.
QWidget* scoreBar(double share, QWidget* parent) {
    auto* track = new QFrame(parent);
    track->setObjectName("scoreTrack");
    track->setFixedHeight(8);
    auto* row = new QHBoxLayout(track);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* fill = new QFrame(track);
    fill->setObjectName("scoreFill");
    // The clamped share becomes a stretch out of 1000, set against the stretch that follows. For
    // example, a score of 7.5/10 gives the fill 750 and the empty rest 250.
    const int filled = static_cast<int>(std::lround(clampTo(share, 0, 1) * 1000));
    row->addWidget(fill, filled);
    row->addStretch(1000 - filled);
    // With nothing filled, the fill frame is hidden and only the track shows.
    if (filled == 0) fill->hide();
    return track;
}

}  // namespace

// The scroll area, the footer and their connections are made once here. Each rebuild replaces only
// the body inside the scroll area.
ResultCard::ResultCard(AppShell& shell, QWidget* parent) : QFrame(parent), shell_(shell) {
    setObjectName("resultCard");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(22, 20, 22, 18);
    outer->setSpacing(12);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("resultScroll");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll_, 1);

    auto* footer = new QHBoxLayout();
    footer->setSpacing(10);
    // The queue and again buttons start with no text; refreshFooter labels them on every rebuild.
    queue_ = makeButton({}, "resultQueue", this);
    menu_ = makeButton(QStringLiteral("返回主菜单"), "resultMenu", this);
    again_ = makeButton({}, "againBtn", this);
    again_->setProperty("role", "primary");
    footer->addWidget(queue_);
    footer->addStretch(1);
    footer->addWidget(menu_);
    footer->addWidget(again_);
    outer->addLayout(footer);

    connect(queue_, &QPushButton::clicked, this, [this] {
        // Nothing happens when the services have no next-in-queue operation; refreshFooter also
        // disables the button in that case.
        if (const auto& next = shell_.services().modes.nextInQueue) next(shell_);
    });
    connect(&shell_, &AppShell::postCareChanged, this, &ResultCard::refreshPostCareDone);
    connect(menu_, &QPushButton::clicked, this, [this] { shell_.showScreen("menu"); });
    connect(again_, &QPushButton::clicked, this, [this] {
        const ShellState& st = shell_.state();
        if (st.selectedCase) {
            // A copy: starting the case replaces the shell's selected case.
            const content::CaseDef again = *st.selectedCase;
            shell_.startCase(again, st.difficulty);
            return;
        }
        // Without a selected case the run was a free one, so it restarts on the same rhythm key
        // and difficulty.
        shell_.startFree(st.rhythmKey, st.difficulty);
    });
}

// Deleting the old body also deletes the panel and done line inside it, so their pointers are
// cleared before anything new is built.
void ResultCard::rebuild() {
    delete body_;
    postCare_ = nullptr;
    postCareDone_ = nullptr;
    // The body starts with no parent and is given to the scroll area only once every section is in
    // it.
    body_ = new QWidget();
    body_->setObjectName("resultBody");
    column_ = new QVBoxLayout(body_);
    column_->setContentsMargins(0, 0, 6, 0);
    column_->setSpacing(10);

    const CaseRun& run = shell_.run();
    // Only the outcome "rosc" gets the success heading and the "ok" tone; any other outcome reads
    // as a failure.
    const bool rosc = run.outcome == "rosc";
    auto* heading = makeLabel(rosc ? QStringLiteral("抢救成功 · ROSC") : QStringLiteral("抢救失败"),
                              "resultHeading", body_);
    heading->setProperty("tone", rosc ? "ok" : "bad");
    column_->addWidget(heading);

    // The score can be absent. Then the summary leaves out grade and points, and the score-item
    // and gap sections are skipped.
    const std::optional<ScoreView> score = shell_.progress().score(run, shell_.state().scoringProfile);
    addSummary(score ? &*score : nullptr);
    addFigures();
    if (score) addScore(*score);
    addMistakes();
    if (score) addGaps(*score);
    addPostCarePanel();
    addRoscFactors();
    addPostCareDone();
    addReplayButtons();
    addLog();
    column_->addStretch(1);
    scroll_->setWidget(body_);
    // QScrollArea::setWidget turns the body's autoFillBackground on, so it is turned off again
    // here to let the card's background show through.
    body_->setAutoFillBackground(false);
    refreshFooter();
}

// The result is the card's margins, plus the body's height at the inner width, the layout spacing,
// the footer's height taken from the menu button, and the slack. At width 680 the inner width is
// 680 - 22 - 22 - 12 = 624, and the height is 20 + body + 12 + button + 18 + 12.
int ResultCard::preferredHeight(int width) const {
    const QMargins m = layout()->contentsMargins();
    // Room for the scroll bar, which the body must not be squeezed under.
    const int inner = width - m.left() - m.right() - 12;
    // Polishing first lets style-sheet sizes count in the measurement.
    if (body_) body_->ensurePolished();
    const int body =
        body_ ? (body_->hasHeightForWidth() ? body_->heightForWidth(inner) : body_->sizeHint().height()) : 0;
    // A little slack keeps a body that just fits from showing a scroll bar.
    constexpr int kSlack = 12;
    return m.top() + body + layout()->spacing() + menu_->sizeHint().height() + m.bottom() + kSlack;
}

// For example, with a normalized score of 85 and a raw total of 78, the raw-score note is added.
// When the two are equal the note is left out.
void ResultCard::addSummary(const ScoreView* score) {
    auto* box = new QWidget(body_);
    // The flow layout wraps the summary, the abandoned mark and the streak onto as many lines as
    // the width needs.
    auto* flow = new FlowLayout(box, 6, 4);
    QString text;
    if (score) {
        text = QStringLiteral("评级 %1 · 得分 %2").arg(qtext(score->grade), numberText(score->normalized));
        if (score->normalized != score->total)
            text += QStringLiteral("（本局原始 %1，已按难度归一化）").arg(numberText(score->total));
        text += QStringLiteral(" — ");
    }
    // The outcome reason is shown whether or not there is a score.
    text += qtext(shell_.run().outcomeReason) + QLatin1Char(' ');
    auto* summary = makeLabel(text, "resultSummary", box);
    summary->setWordWrap(true);
    flow->addWidget(summary);
    if (score && score->abandoned) {
        auto* abandoned = makeLabel(QStringLiteral("（主动放弃）"), "resultAbandoned", box);
        abandoned->setProperty("tone", "warn");
        flow->addWidget(abandoned);
    }
    const std::optional<int> streak = shell_.progress().noMistakeStreak();
    // A streak shows only when the progress store reports one above zero.
    if (streak && *streak > 0)
        flow->addWidget(makeLabel(QStringLiteral("· 无差错连击 %1 局").arg(*streak), "resultStreak", box));
    column_->addWidget(box);
}

// Builds four cells in one grid row: time used, compressions, defibrillation attempts, and a
// brain-survival cell. On ROSC that cell shows the snapshot's remaining seconds. On any other
// outcome it shows a fixed 0s in the bad tone.
void ResultCard::addFigures() {
    const CaseRun& run = shell_.run();
    const bool rosc = run.outcome == "rosc";
    struct Figure {
        QString value;
        QString caption;
        bool bad;
    };
    const Figure figures[] = {
        {minuteClock(run.t), QStringLiteral("抢救用时"), false},
        {QString::number(run.cprPresses), QStringLiteral("按压次数"), false},
        {QString::number(run.defibAttempts), QStringLiteral("除颤次数"), false},
        rosc ? Figure{numberText(shell_.snap().brain) + QStringLiteral("s"), QStringLiteral("剩余脑存活"),
                      false}
             : Figure{QStringLiteral("0s"), QStringLiteral("脑存活耗尽"), true},
    };
    auto* grid = new QGridLayout();
    grid->setSpacing(8);
    int i = 0;
    for (const Figure& f : figures) {
        auto* cell = new QFrame(body_);
        cell->setObjectName("resultFigure");
        auto* stack = new QVBoxLayout(cell);
        stack->setContentsMargins(12, 8, 12, 8);
        stack->setSpacing(2);
        auto* value = makeLabel(f.value, "resultFigureValue", cell);
        if (f.bad) value->setProperty("tone", "bad");
        stack->addWidget(value);
        stack->addWidget(makeLabel(f.caption, "resultFigureCaption", cell));
        // Each figure takes the next column of row 0.
        grid->addWidget(cell, 0, i++);
    }
    column_->addLayout(grid);
}

// Each score item gets a label, a bar, its score/max and a wrapped detail. The target line follows
// only when the score has one.
void ResultCard::addScore(const ScoreView& score) {
    for (const ScoreView::Item& item : score.items) {
        auto* row = new QWidget(body_);
        row->setObjectName("scoreItem");
        auto* stack = new QVBoxLayout(row);
        stack->setContentsMargins(0, 2, 0, 2);
        stack->setSpacing(3);
        auto* line = new QHBoxLayout();
        line->setSpacing(10);
        auto* label = makeLabel(qtext(item.label), "scoreLabel", row);
        label->setFixedWidth(96);
        line->addWidget(label);
        // A max of zero gives an empty bar instead of a division by zero. 6 of 8 gives a bar
        // filled to 0.75.
        line->addWidget(scoreBar(item.max > 0 ? item.score / item.max : 0, row), 1);
        line->addWidget(
            makeLabel(numberText(item.score) + QLatin1Char('/') + numberText(item.max), "scoreValue", row));
        stack->addLayout(line);
        auto* detail = makeLabel(qtext(item.detail), "scoreDetail", row);
        detail->setWordWrap(true);
        stack->addWidget(detail);
        column_->addWidget(row);
    }
    if (score.target) {
        const ScoreView::Target& t = *score.target;
        auto* target = makeLabel((t.ok ? QStringLiteral("✓ ") : QStringLiteral("✕ ")) + qtext(t.label),
                                 "scoreTarget", body_);
        target->setProperty("tone", t.ok ? "ok" : "bad");
        column_->addWidget(target);
        auto* detail = makeLabel(qtext(t.detail), "scoreDetail", body_);
        detail->setWordWrap(true);
        column_->addWidget(detail);
    }
}

QLabel* ResultCard::addSection(const QString& heading) {
    auto* label = makeLabel(heading, "sectionHeading", body_);
    column_->addWidget(label);
    return label;
}

// Shows one row per distinct mistake id, in order of first occurrence, and nothing at all when the
// run has no mistakes.
void ResultCard::addMistakes() {
    const CaseRun& run = shell_.run();
    if (run.mistakeIds.empty()) return;
    addSection(QStringLiteral("本局差错（%1）").arg(run.mistakeIds.size()));
    auto* list = new QWidget(body_);
    list->setObjectName("mistakeList");
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    std::vector<std::string> seen;
    for (const std::string& id : run.mistakeIds) {
        // The linear search over seen skips repeats of an id.
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        const std::optional<MistakeNote> note = shell_.progress().mistake(id);
        std::optional<std::string> title = note ? std::optional<std::string>(note->title) : std::nullopt;
        // The title comes from the progress note. Failing that, it comes from the services'
        // mistakeTitle callback, and failing both it is the raw id.
        if (!title && shell_.services().mistakeTitle) title = shell_.services().mistakeTitle(id);
        auto* row = new QFrame(list);
        row->setObjectName("mistakeRow");
        auto* stack = new QVBoxLayout(row);
        stack->setContentsMargins(12, 6, 12, 6);
        stack->setSpacing(2);
        stack->addWidget(makeLabel(qtext(title.value_or(id)), "mistakeTitle", row));
        // An empty fix or a missing note falls back to a pointer to the mistake book.
        auto* fix = makeLabel(
            note && !note->fix.empty() ? qtext(note->fix) : QStringLiteral("查看错题本了解正确做法"),
            "mistakeFix", row);
        fix->setWordWrap(true);
        stack->addWidget(fix);
        rows->addWidget(row);
    }
    column_->addWidget(list);
}

// One framed row per missed step, each with its label and its reason.
void ResultCard::addGaps(const ScoreView& score) {
    if (score.gaps.empty()) return;
    addSection(QStringLiteral("遗漏的步骤（%1）").arg(score.gaps.size()));
    for (const ScoreView::Gap& gap : score.gaps) {
        auto* row = new QFrame(body_);
        row->setObjectName("gapRow");
        auto* stack = new QVBoxLayout(row);
        stack->setContentsMargins(12, 6, 12, 6);
        stack->setSpacing(2);
        stack->addWidget(makeLabel(qtext(gap.label), "gapLabel", row));
        auto* why = makeLabel(qtext(gap.why), "gapWhy", row);
        why->setWordWrap(true);
        stack->addWidget(why);
        column_->addWidget(row);
    }
}

// The cap is stored so that a panel built by a later rebuild gets it too, and it is applied at
// once to the current panel.
void ResultCard::setPanelCap(int px) {
    panelCap_ = px;
    if (postCare_) postCare_->setCap(px);
}

void ResultCard::addPostCarePanel() {
    const assessment::PostCarePanelKind kind = assessment::postCarePanelKind(shell_.run().outcome);
    // The run's outcome decides the panel kind, and the kind None adds no panel.
    if (kind == assessment::PostCarePanelKind::None) return;
    postCare_ = new PostCarePanel(shell_, kind, body_);
    // A cap of 0 is the unset value and leaves the panel uncapped.
    if (panelCap_ > 0) postCare_->setCap(panelCap_);
    // Passed on so the screen can place the card again when the panel changes height.
    connect(postCare_, &PostCarePanel::contentResized, this, &ResultCard::contentResized);
    column_->addWidget(postCare_);
}

// All factors are joined into one wrapped line, and the line is left out when the run recorded
// none.
void ResultCard::addRoscFactors() {
    const CaseRun& run = shell_.run();
    if (run.lastRoscFactors.empty()) return;
    QStringList factors;
    for (const std::string& f : run.lastRoscFactors)
        factors << qtext(f);
    auto* line = makeLabel(QStringLiteral("转归因素（B24）：") + factors.join(QStringLiteral("；")),
                           "roscFactors", body_);
    line->setWordWrap(true);
    column_->addWidget(line);
}

void ResultCard::addPostCareDone() {
    // Only ROSC can have the line; it is there hidden until an item is ticked.
    if (assessment::postCarePanelKind(shell_.run().outcome) != assessment::PostCarePanelKind::Care) return;
    // Sized once for its longest text and left empty, not hidden, while no item
    // is ticked, so that a tick changes only its words: a line that changed
    // size or showed up would lay the whole card out again.
    std::vector<std::string> all;
    // Every item id is collected so the line can be built as if all items were ticked. That text
    // fixes the label's size.
    for (const content::PostCareItem& item : content::postCareItems())
        all.emplace_back(item.id);
    postCareDone_ =
        makeLabel(qtext(*assessment::postCareDoneLine(shell_.run().outcome, all)), "postCareDone", body_);
    postCareDone_->ensurePolished();
    postCareDone_->setFixedSize(postCareDone_->sizeHint());
    column_->addWidget(postCareDone_);
    // After sizing, the label gets the text for the items actually ticked.
    refreshPostCareDone();
}

// Runs on every postCareChanged signal. It does nothing when the outcome has no done line, and it
// shows empty text when postCareDoneLine returns nothing.
void ResultCard::refreshPostCareDone() {
    if (!postCareDone_) return;
    const std::optional<std::string> line =
        assessment::postCareDoneLine(shell_.run().outcome, shell_.state().postCare);
    postCareDone_->setText(line ? qtext(*line) : QString());
}

// The timeline and debrief buttons always appear. The endless button appears only while endless
// mode is on, showing the remaining stamina, and is disabled when there is no continueEndless
// service.
void ResultCard::addReplayButtons() {
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* timeline = makeButton(QStringLiteral("时间轴复盘"), "resultTimeline", body_);
    auto* debrief = makeButton(QStringLiteral("完整复盘"), "resultDebrief", body_);
    row->addWidget(timeline);
    row->addWidget(debrief);
    const ShellState& st = shell_.state();
    if (st.endlessOn) {
        auto* endless =
            makeButton(QStringLiteral("继续无尽（体力 %1）").arg(st.endless.left), "resultEndless", body_);
        endless->setEnabled(static_cast<bool>(shell_.services().modes.continueEndless));
        row->addWidget(endless);
        connect(endless, &QPushButton::clicked, this, [this] {
            if (const auto& go = shell_.services().modes.continueEndless) go(shell_);
        });
    }
    row->addStretch(1);
    column_->addLayout(row);
    connect(timeline, &QPushButton::clicked, this, [this] {
        // The timeline opens on the current run's handle, titled with the case or rhythm name.
        shell_.openTimeline(shell_.runHandle(), "本局时间轴 · " + runName(shell_).toStdString());
    });
    connect(debrief, &QPushButton::clicked, this, [this] { shell_.openOverlay("debrief"); });
}

void ResultCard::addLog() {
    const auto& log = shell_.run().log;
    if (log.empty()) return;
    std::vector<LogLines::Line> lines;
    // For example, 55 entries give first = 15, so entries 15 to 54 show; 30 entries all show.
    const std::size_t first = log.size() > kLogLines ? log.size() - kLogLines : 0;
    for (std::size_t i = first; i < log.size(); ++i)
        lines.push_back({minuteClock(log[i].t), qtext(log[i].msg), qtext(log[i].kind)});
    auto* list = new LogLines(std::move(lines), body_);
    list->setObjectName("resultLog");
    list->setContentsMargins(10, 8, 10, 8);
    column_->addWidget(list);
}

// The queue button shows only while cases are queued, with their count. The again button names the
// current difficulty, or its raw key when no difficulty matches.
void ResultCard::refreshFooter() {
    const ShellState& st = shell_.state();
    queue_->setVisible(!st.queue.empty());
    queue_->setText(QStringLiteral("继续队列（还剩 %1 例）").arg(st.queue.size()));
    queue_->setEnabled(static_cast<bool>(shell_.services().modes.nextInQueue));
    again_->setText(QStringLiteral("再来一局（%1）").arg(difficultyLabel(st.difficulty)));
}

}  // namespace orv::ui
