/*
 * Builds the home screen inside a scrolling, centred column and keeps its changing texts current.
 * The constructor assembles header, hero with status card, tiles, quick entries and footer, then
 * calls refresh; entered calls refresh again each time the screen is shown. refresh reads the
 * progress counts and the store's save slots, sets the call to action's two lines and remembers
 * whether a save exists. callToAction acts on that flag, but lists the slots again before loading,
 * so a save gone since the last refresh leads back to refresh instead.
 */
#include "ui/screens/menu_screen.h"

#include "common/rounding.h"
#include "storage/game_slots.h"
#include "ui/app_shell.h"
#include "ui/screens/card_button.h"
#include "ui/screens/gradient_label.h"
#include "ui/screens/home_entries.h"
#include "ui/screens/page_parts.h"
#include "ui/screens/skip_link.h"
#include "ui/screens/status_card.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv::ui {

namespace {

// Each count appears only when the progress source knows it; with 40 cases and no term count the
// text is "40 个真实病例 · " followed by the fixed sentence.
QString ledeText(const ProgressSource& progress) {
    QString text;
    if (const std::optional<int> n = progress.caseCount()) text += QStringLiteral("%1 个真实病例 · ").arg(*n);
    if (const std::optional<int> t = progress.termCount()) text += QStringLiteral("%1 条术语 · ").arg(*t);
    return text + QStringLiteral("五维评分与逐步复盘，零基础也能从第一次按压开始。");
}

}  // namespace

MenuScreen::MenuScreen(AppShell& shell, QWidget* parent) : ScreenPage(shell, parent) {
    setObjectName("menuScreen");
    // The skip link is created before the page and raised after the page is added, so it stays on
    // top of it.
    auto* skip = new SkipLink(this);

    auto* content = new QWidget();
    content->setObjectName("homeContent");
    QVBoxLayout* stack = makeCentredColumn(content, QMargins(32, 16, 32, 14));
    // The builders parent their widgets to the column widget that owns the stack, not to content
    // itself.
    QWidget* page = stack->parentWidget();
    stack->setSpacing(16);

    stack->addWidget(buildHeader(page));
    // Spare height goes mostly below the content, a little above it.
    stack->addStretch(1);
    auto* main = new QWidget(page);
    main->setObjectName("homeMain");
    auto* mainStack = new QVBoxLayout(main);
    mainStack->setContentsMargins(0, 0, 0, 0);
    mainStack->setSpacing(18);
    auto* heroRow = new QHBoxLayout();
    heroRow->setSpacing(22);
    // Hero and status card share the row 3 to 2, and the card never gets narrower than 340.
    heroRow->addWidget(buildHero(main), 3);
    status_ = new StatusCard(shell_, main);
    status_->setMinimumWidth(340);
    heroRow->addWidget(status_, 2);
    mainStack->addLayout(heroRow);
    tiles_ = new HomeTiles(shell_, main);
    mainStack->addWidget(tiles_);
    mainStack->addWidget(new QuickEntries(shell_, main));
    stack->addWidget(main);
    // With 90 spare pixels, 30 go to the stretch above the main block and 60 to this one, pushing
    // the footer down.
    stack->addStretch(2);
    stack->addWidget(buildFooter(page));
    // The skip link jumps past the header straight to the main block.
    skip->setTarget(main);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeScrollPage(content, this));
    skip->raise();
    refresh();
}

QWidget* MenuScreen::buildHeader(QWidget* parent) {
    auto* header = new QWidget(parent);
    header->setObjectName("homeHeader");
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(makeLabel(QStringLiteral("●"), "brandDot", header));
    row->addWidget(makeLabel(QStringLiteral("Vitalmark"), "brandName", header));
    row->addWidget(makeLabel(QStringLiteral("VITALMARK"), "brandCaption", header), 0, Qt::AlignBottom);
    row->addStretch(1);
    auto* learn = makeButton(QStringLiteral("学习"), "homeLearn", header);
    auto* settings = makeButton(QStringLiteral("设置"), "homeSettings", header);
    for (QPushButton* b : {learn, settings}) {
        b->setProperty("role", "plain");
        row->addWidget(b);
    }
    connect(learn, &QPushButton::clicked, this, [this] { shell_.openOverlay("learn"); });
    connect(settings, &QPushButton::clicked, this, [this] { shell_.openOverlay("settings"); });
    return header;
}

QWidget* MenuScreen::buildHero(QWidget* parent) {
    auto* hero = new QWidget(parent);
    hero->setObjectName("hero");
    auto* column = new QVBoxLayout(hero);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    column->addWidget(makeLabel(QStringLiteral("教学模拟 · 专业术语不改写"), "heroEyebrow", hero));
    auto* headline = new QVBoxLayout();
    headline->setSpacing(0);
    headline->addWidget(makeLabel(QStringLiteral("在监护仪响起之前，"), "heroLine1", hero));
    auto* line2 = new GradientLabel(QStringLiteral("先学会怎么救。"), hero);
    line2->setObjectName("heroLine2");
    headline->addWidget(line2);
    column->addLayout(headline);
    lede_ = makeLabel({}, "heroLede", hero);
    lede_->setWordWrap(true);
    column->addWidget(lede_);
    column->addSpacing(6);

    auto* actions = new QHBoxLayout();
    actions->setSpacing(12);
    cta_ = new CardButton({{QString(), "ctaTitle"}, {QString(), "ctaNote"}}, "heroCta", hero,
                          QMargins(22, 10, 22, 10));
    cta_->setProperty("role", "primary");
    actions->addWidget(cta_);
    auto* cases = makeButton(QStringLiteral("进入病例库 →"), "heroCases", hero);
    cases->setProperty("role", "secondary");
    actions->addWidget(cases);
    actions->addStretch(1);
    column->addLayout(actions);
    column->addStretch(1);

    connect(cta_, &QPushButton::clicked, this, &MenuScreen::callToAction);
    connect(cases, &QPushButton::clicked, this, [this] { shell_.showScreen("cases"); });
    return hero;
}

QWidget* MenuScreen::buildFooter(QWidget* parent) {
    auto* footer = new QWidget(parent);
    footer->setObjectName("homeFooter");
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(2);
    auto* note =
        makeLabel(QStringLiteral("教学模拟用途，不构成医疗建议 · 术语与剂量遵循 AHA 2020 / ERC 2021"),
                  "footerNote", footer);
    auto* version = makeLabel(QStringLiteral("v%1 · 离线可用").arg(QCoreApplication::applicationVersion()),
                              "footerVersion", footer);
    for (QLabel* l : {note, version}) {
        l->setAlignment(Qt::AlignHCenter);
        column->addWidget(l);
    }
    return footer;
}

void MenuScreen::entered(QWidget*) {
    refresh();
}

void MenuScreen::refresh() {
    lede_->setText(ledeText(shell_.progress()));
    // The first slot listed is treated as the newest save.
    const std::vector<storage::SaveSlot> saved = storage::listSlots(shell_.store());
    hasSave_ = !saved.empty();
    if (hasSave_) {
        const storage::SaveSlot& newest = saved.front();
        cta_->setLineText(0, QStringLiteral("继续抢救"));
        cta_->setLineText(
            1, QStringLiteral("%1 · 第 %2 秒 · %3")
                   .arg(qtext(newest.caseName), numberText(roundHalfUp(newest.t)), qtext(newest.difficulty)));
        // With a save but no loadSave hook, the button shows the continue text yet stays disabled.
        cta_->setEnabled(static_cast<bool>(shell_.services().modes.loadSave));
    } else {
        cta_->setLineText(0, QStringLiteral("开始新手引导"));
        cta_->setLineText(1, QStringLiteral("15 步 · 带小测验 · 随时查术语"));
        // The tutorial start needs no hook, so the button is enabled whenever there is no save.
        cta_->setEnabled(true);
    }
    // The status card and tiles are brought up to date along with the hero texts.
    status_->refresh();
    tiles_->refresh();
}

void MenuScreen::callToAction() {
    if (!hasSave_) {
        // With no save, the button starts the guided free run that its tutorial text announces.
        shell_.startFree("VF", "guided", true);
        return;
    }
    // The newest slot as it is stored now, not as it was when the screen was drawn.
    const std::vector<storage::SaveSlot> saved = storage::listSlots(shell_.store());
    const auto& loadSave = shell_.services().modes.loadSave;
    // The slot list may have emptied, or the hook gone, since the last refresh; redrawing then
    // updates the button instead of loading.
    if (saved.empty() || !loadSave) {
        refresh();
        return;
    }
    loadSave(shell_, saved.front());
}

}  // namespace orv::ui
