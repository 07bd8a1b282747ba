/*
 * Builds the free-run picker: a grid of checkable rhythm cards and a flow of difficulty chips,
 * where each click writes its key into the shell's state, plus back, tutorial and start buttons
 * that read that state when pressed. The two button groups hold the marks on screen, and
 * showChoice copies the shell's rhythm and difficulty onto them at construction and on each
 * entered call. resizeEvent calls placeRhythms, which re-grids the cards only when the column
 * count changes.
 */
#include "ui/screens/pick_screen.h"

#include "content/difficulties.h"
#include "content/rhythms.h"
#include "ui/app_shell.h"
#include "ui/screens/card_button.h"
#include "ui/screens/flow_layout.h"
#include "ui/screens/page_parts.h"
#include "ui/screens/skip_link.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace orv::ui {

namespace {

// Cards are at least this wide; the grid takes as many columns as fit.
constexpr int kCardMinWidth = 185;
// The column count is clamped to this range whatever the width, so a narrow page still gets three
// narrower columns.
constexpr int kMinColumns = 3;
constexpr int kMaxColumns = 5;

QString coloured(std::string_view text, std::string_view colour) {
    // The text is HTML-escaped so markup characters in a name show literally; the colour goes into
    // the style attribute unchanged.
    return QStringLiteral("<span style=\"color:%1\">%2</span>")
        .arg(qtext(colour), qtext(text).toHtmlEscaped());
}

}  // namespace

PickScreen::PickScreen(AppShell& shell, QWidget* parent)
    : ScreenPage(shell, parent), rhythms_(new QButtonGroup(this)), difficulties_(new QButtonGroup(this)) {
    setObjectName("pickScreen");
    auto* skip = new SkipLink(this);

    auto* content = new QWidget();
    content->setObjectName("pickContent");
    QVBoxLayout* column = makeCentredColumn(content, QMargins(32, 20, 32, 16));
    column->setSpacing(14);
    column->addWidget(makeHeading(QStringLiteral("选择病例"), content));

    auto* rhythmBox = new QWidget(content);
    rhythmBox->setObjectName("pickRhythms");
    rhythmBox->setAccessibleName(QStringLiteral("选择病例"));
    grid_ = new QGridLayout(rhythmBox);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(10);
    for (const content::RhythmInfo& r : content::rhythms()) {
        auto* card =
            new CardButton({{coloured(r.name, r.color), "rhythmName"}, {qtext(r.hint), "rhythmHint"}},
                           "rhythmCard", rhythmBox, QMargins(14, 10, 14, 10));
        // showChoice matches this property against the shell's rhythm key to set the mark.
        card->setProperty("rhythm", qtext(r.key));
        card->setCheckable(true);
        // Equal columns whatever the texts; the rows take the tallest card's height.
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        card->line(0)->setTextFormat(Qt::RichText);
        // The accessible name is plain text, because the visible first line carries span markup.
        card->setAccessibleName(qtext(r.name) + QLatin1Char(' ') + qtext(r.hint));
        rhythms_->addButton(card);
        rhythmCards_.append(card);
        const std::string key(r.key);
        // The key is captured as its own std::string, a copy held by the lambda.
        connect(card, &QPushButton::clicked, this, [this, key] { shell_.setRhythmKey(key); });
    }
    column->addWidget(rhythmBox);

    auto* difficultyBox = new QWidget(content);
    difficultyBox->setObjectName("pickDifficulties");
    auto* chips = new FlowLayout(difficultyBox, 10, 10);
    for (const content::DifficultyDef& d : content::difficulties()) {
        auto* chip = makeButton(qtext(d.label) + QStringLiteral(" · ") + qtext(d.note), "difficultyChip",
                                difficultyBox);
        chip->setProperty("difficulty", qtext(d.key));
        chip->setCheckable(true);
        difficulties_->addButton(chip);
        chips->addWidget(chip);
        const std::string key(d.key);
        connect(chip, &QPushButton::clicked, this, [this, key] { shell_.setDifficulty(key); });
    }
    column->addWidget(difficultyBox);
    column->addStretch(1);
    skip->setTarget(rhythmBox);

    QHBoxLayout* row = makeActionPage(this, content, "pickActions");
    auto* back = makeButton(QStringLiteral("返回"), "pickBack", this);
    auto* tutorial = makeButton(QStringLiteral("教程模式（当前心律）"), "tutThisRhythm", this);
    auto* start = makeButton(QStringLiteral("开始抢救"), "pickStart", this);
    tutorial->setProperty("role", "secondary");
    start->setProperty("role", "primary");
    row->addWidget(back);
    row->addStretch(1);
    row->addWidget(tutorial);
    row->addWidget(start);
    skip->raise();

    connect(back, &QPushButton::clicked, this, [this] { shell_.showScreen("menu"); });
    // The tutorial passes the fixed "guided" where start passes the chosen difficulty.
    connect(tutorial, &QPushButton::clicked, this,
            [this] { shell_.startFree(shell_.state().rhythmKey, "guided", true); });
    connect(start, &QPushButton::clicked, this,
            [this] { shell_.startFree(shell_.state().rhythmKey, shell_.state().difficulty); });
    // columns_ is still 0 here, so this first call always places every card.
    placeRhythms();
    showChoice();
}

void PickScreen::entered(QWidget*) {
    showChoice();
}

// Each button is checked exactly when its stored key equals the shell's current one.
void PickScreen::showChoice() {
    const QString rhythm = QString::fromStdString(shell_.state().rhythmKey);
    for (QAbstractButton* b : rhythms_->buttons())
        b->setChecked(b->property("rhythm").toString() == rhythm);
    const QString difficulty = QString::fromStdString(shell_.state().difficulty);
    for (QAbstractButton* b : difficulties_->buttons())
        b->setChecked(b->property("difficulty").toString() == difficulty);
}

// The base handler runs first, and placeRhythms then reads the new width().
void PickScreen::resizeEvent(QResizeEvent* event) {
    ScreenPage::resizeEvent(event);
    placeRhythms();
}

void PickScreen::placeRhythms() {
    // The column's width: the page's less its margins, at most the column's maximum.
    const int room = std::min(kPageMaxWidth, std::max(0, width() - 64));
    const int columns = std::clamp(room / kCardMinWidth, kMinColumns, kMaxColumns);
    // Resizes within the same band return here. For example, width 1000 gives room 936 if
    // kPageMaxWidth allows, and 936/185 = 5 columns; width 600 gives 536/185 = 2, which is clamped
    // to 3.
    if (columns == columns_) return;
    columns_ = columns;
    for (int i = 0; i < rhythmCards_.size(); ++i)
        grid_->addWidget(rhythmCards_[i], i / columns, i % columns);
    for (int c = 0; c < kMaxColumns; ++c)
        grid_->setColumnStretch(c, c < columns ? 1 : 0);
}

}  // namespace orv::ui
