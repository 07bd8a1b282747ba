/*
 * Builds the run screen: the top bar, the work area holding the monitor, and the control band,
 * stacked in a column. The checklist, busy bar, guided hint and shock flash float above this
 * column and are placed by hand. Shell signals drive refresh, which updates the bar, checklist
 * ticks, busy state and hint. refresh calls placeLayers only when something appears or disappears.
 * placeLayers also runs on resize, on toggling the checklist and after entering, and keeps the
 * checklist under the bar and the hint and busy bars at the foot of the work area.
 */
#include "ui/screens/game_screen.h"

#include "monitor/monitor_panel.h"
#include "storage/keys.h"
#include "storage/store_access.h"
#include "ui/app_shell.h"
#include "ui/screens/bar_strip.h"
#include "ui/screens/control_band.h"
#include "ui/screens/page_parts.h"
#include "ui/screens/rescue_checklist.h"
#include "ui/screens/run_guides.h"
#include "ui/screens/run_layers.h"
#include "ui/screens/skip_link.h"
#include "ui/screens/top_bar.h"

#include <QTimer>
#include <QVBoxLayout>

namespace orv::ui {

namespace {

// Below this window width the bar wraps and the checklist narrows.
constexpr int kNarrowWidth = 900;
constexpr int kChecklistWidth = 196;
constexpr int kChecklistNarrowWidth = 172;
constexpr int kChecklistRight = 8;
constexpr int kChecklistNarrowRight = 4;
// The highest the checklist's top edge may be; a wrapped bar pushes it lower.
constexpr int kChecklistTop = 56;
constexpr int kHintInset = 8;
constexpr int kBusyLift = 12;
// The delay after entering before the bar's overflow and the layers are measured again.
constexpr int kBarRecheckMs = 60;

}  // namespace

GameScreen::GameScreen(AppShell& shell, QWidget* parent) : ScreenPage(shell, parent) {
    setObjectName("gameScreen");
    auto* skip = new SkipLink(this);

    topBar_ = new TopBar(shell_, this);
    workArea_ = new QWidget(this);
    workArea_->setObjectName("workArea");
    workArea_->setAccessibleName(QStringLiteral("抢救工作区"));
    auto* work = new QVBoxLayout(workArea_);
    work->setContentsMargins(12, 10, 12, 6);
    controls_ = new ControlBand(shell_, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar_);
    column->addWidget(workArea_, 1);
    column->addWidget(controls_);
    skip->setTarget(workArea_);

    // Floating layers, from low to high.
    checklist_ = new RescueChecklist(this);
    // These are created after the checklist, so they stack above it, and the flash, created last,
    // stacks above all of them.
    busy_ = new BusyBar(this);
    hint_ = new GuidedHintBar(this);
    flash_ = new ShockFlash(this);
    checklist_->hide();
    // The skip link was created first, so it is raised to stay above the layers.
    skip->raise();

    bindMonitor();

    connect(topBar_, &TopBar::checklistToggled, this, &GameScreen::toggleChecklist);
    connect(checklist_, &RescueChecklist::collapseRequested, this, &GameScreen::toggleChecklist);
    connect(&shell_, &AppShell::snapshotRefreshed, this, &GameScreen::refresh);
    connect(&shell_, &AppShell::runStarted, this, [this] { topBar_->refreshDueCards(); });
    connect(&shell_, &AppShell::overlayChanged, this, [this] { topBar_->refreshDueCards(); });
    connect(&shell_, &AppShell::audioStateChanged, topBar_, &TopBar::refreshAudio);
    // The flash plays only while the game screen is current.
    connect(&shell_, &AppShell::shockFlashChanged, this, [this](bool on) {
        if (on && shell_.state().screen == "game") flash_->flash(flashSafe());
    });
    refresh();
}

void GameScreen::bindMonitor() {
    // The panel lives in the work area's layout. The hooks given to the shell capture its pointer
    // and call into it for frames, presses, shocks, resets, the last drawn beat and display modes.
    auto* panel = new monitor::MonitorPanel(workArea_);
    monitor_ = panel;
    workArea_->layout()->addWidget(panel);
    connect(panel, &monitor::MonitorPanel::termRequested, this,
            [this](const QString& key) { shell_.openTerm(key.toStdString()); });
    MonitorHooks hooks;
    hooks.frame = [panel](double dt, const RunSnapshot& snapshot) { panel->frame(dt, snapshot); };
    hooks.press = [panel] { panel->onPress(); };
    hooks.shock = [panel] { panel->onShock(); };
    hooks.reset = [panel] { panel->reset(); };
    hooks.lastBeat = [panel] { return panel->generator().lastBeatDrawn(); };
    hooks.displayModes = [panel](bool reducedMotion, bool colorBlind) {
        panel->setDisplayModes(reducedMotion, colorBlind);
    };
    shell_.setMonitorHooks(std::move(hooks));
}

void GameScreen::entered(QWidget*) {
    const std::string stored = storage::readTextOr(shell_.store(), storage::keys::kSop, "");
    // The stored SOP value and the window width decide whether the checklist starts open.
    setChecklistShown(checklistShownByDefault(stored, window()->width()));
    hint_->setBlinking(!shell_.state().a11y.reduceMotion);
    topBar_->refreshDueCards();
    topBar_->refreshAudio();
    refresh();
    // The bar's overflow is judged again once the screen has its final size.
    QTimer::singleShot(kBarRecheckMs, this, [this] {
        topBar_->strip()->relayout();
        placeLayers();
    });
}

void GameScreen::refresh() {
    const RunSnapshot& s = shell_.snap();
    topBar_->refresh();
    if (checklistShown_) checklist_->showTicks(s, shell_.state().panelFlags);
    const bool busyBefore = !busy_->isHidden();
    busy_->showBusy(s.busy);
    // The hint shows only in a guided run that has no outcome yet.
    const bool guided = shell_.run().difficulty == "guided" && !s.outcome;
    if (guided) hint_->setHint(qtext(guidedHint(s)));
    // hintChanged is true when the hint's visibility must flip. The layers are placed again only
    // then, or when the busy bar appeared or vanished.
    const bool hintChanged = guided == hint_->isHidden();
    if (hintChanged) hint_->setVisible(guided);
    if (hintChanged || busyBefore != !busy_->isHidden()) placeLayers();
}

void GameScreen::toggleChecklist() {
    setChecklistShown(!checklistShown_);
    // Only a toggle writes the choice, as "1" or "0"; entering the screen only reads it.
    storage::writeText(shell_.store(), storage::keys::kSop, checklistShown_ ? "1" : "0");
}

void GameScreen::setChecklistShown(bool shown) {
    checklistShown_ = shown;
    topBar_->setChecklistShown(shown);
    if (shown) checklist_->showTicks(shell_.snap(), shell_.state().panelFlags);
    checklist_->setVisible(shown);
    placeLayers();
}

void GameScreen::resizeEvent(QResizeEvent* event) {
    ScreenPage::resizeEvent(event);
    const bool narrow = window()->width() < kNarrowWidth;
    if (narrow != narrow_) {
        narrow_ = narrow;
        topBar_->setNarrow(narrow);
    }
    placeLayers();
}

void GameScreen::placeLayers() {
    const QRect area = workArea_->geometry();
    const int boxWidth = narrow_ ? kChecklistNarrowWidth : kChecklistWidth;
    const int boxRight = narrow_ ? kChecklistNarrowRight : kChecklistRight;
    // Below the bar even when it has wrapped into several rows, and never past the work area.
    const int top = std::max(kChecklistTop, topBar_->geometry().bottom() + 10);
    const int wanted = checklist_->heightForWidth(boxWidth);
    const int boxHeight =
        std::min(wanted > 0 ? wanted : checklist_->sizeHint().height(), area.bottom() - kHintInset - top);
    const QRect box(width() - boxRight - boxWidth, top, boxWidth, std::max(0, boxHeight));
    checklist_->setGeometry(box);

    // The hint and busy bars sit at the bottom of the work area, clear of the
    // controls, and the hint stops short of a checklist that reaches down to it.
    int bottom = area.bottom() - kHintInset;
    if (!hint_->isHidden()) {
        const int h = hint_->sizeHint().height();
        QRect line(area.left() + kHintInset, bottom - h, area.width() - 2 * kHintInset, h);
        // The hint is cut to end kHintInset left of the checklist when the box reaches down to the
        // hint's row.
        if (checklistShown_ && box.bottom() >= line.top()) line.setRight(box.left() - kHintInset);
        hint_->setGeometry(line);
        bottom -= h + kHintInset;
    }
    const QSize busy = busy_->size();
    // The busy bar is centred across the work area. It sits above the hint when the hint is shown;
    // otherwise it ends kBusyLift above the work area's bottom.
    busy_->move(area.center().x() - busy.width() / 2,
                std::min(bottom, area.bottom() - kBusyLift) - busy.height());
    flash_->setGeometry(rect());
}

bool GameScreen::flashSafe() const {
    const Json display = storage::readJsonOr(shell_.store(), storage::keys::kA11y, Json::object());
    // A non-object accessibility record counts as not flash-safe, and so does one without a true
    // flashSafe.
    return display.is_object() && jsonBool(display, "flashSafe", false);
}

}  // namespace orv::ui
