#include "ui/screens/game_screen.h"

#include "common/number_text.h"
#include "content/rhythms.h"
#include "monitor/monitor_panel.h"
#include "ui/app_shell.h"
#include "ui/screens/page_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace orv::ui {

namespace {

QString clockText(double seconds) {
    const int whole = static_cast<int>(std::floor(seconds));
    return QStringLiteral("%1:%2")
        .arg(whole / 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString num(double v) {
    return QString::fromStdString(jsNumber(v));
}

}  // namespace

GameScreen::GameScreen(AppShell& shell, QWidget* parent)
    : ScreenPage(shell, parent),
      rhythm_(new QLabel(this)),
      clock_(new QLabel(this)),
      vitals_(new QLabel(this)),
      monitorArea_(new QVBoxLayout()) {
    setObjectName("gameScreen");
    rhythm_->setObjectName("gameRhythm");
    clock_->setObjectName("gameClock");
    vitals_->setObjectName("gameVitals");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    auto* top = new QHBoxLayout();
    top->addWidget(rhythm_);
    top->addSpacing(16);
    top->addWidget(clock_);
    top->addSpacing(16);
    top->addWidget(vitals_, 1);
    auto* leave = makeButton(QStringLiteral("✕"), "gameLeave", this);
    leave->setAccessibleName(QStringLiteral("退出本局"));
    top->addWidget(leave);
    column->addLayout(top);

    monitorArea_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(monitorArea_, 1);

    auto* actions = new QHBoxLayout();
    auto* cpr = makeButton(QStringLiteral("胸外按压 CPR"), "actCpr", this);
    auto* pads = makeButton(QStringLiteral("贴放电极片/探头"), "actPads", this);
    auto* charge = makeButton(QStringLiteral("充电"), "actCharge", this);
    auto* shock = makeButton(QStringLiteral("放电"), "actShock", this);
    auto* epi = makeButton(QStringLiteral("肾上腺素"), "actEpi", this);
    for (QPushButton* b : {cpr, pads, charge, shock, epi})
        actions->addWidget(b);
    column->addLayout(actions);

    connect(leave, &QPushButton::clicked, this, [this] { shell_.leaveRun(); });
    connect(cpr, &QPushButton::pressed, this, [this] { shell_.act([](CaseRun& r) { r.press(); }); });
    connect(cpr, &QPushButton::released, this, [this] { shell_.act([](CaseRun& r) { r.releaseCpr(); }); });
    connect(pads, &QPushButton::clicked, this, [this] { shell_.act([](CaseRun& r) { r.attachPads(); }); });
    connect(charge, &QPushButton::clicked, this, [this] { shell_.act([](CaseRun& r) { r.startCharge(); }); });
    connect(shock, &QPushButton::clicked, this, [this] { shell_.act([](CaseRun& r) { r.defibrillate(); }); });
    connect(epi, &QPushButton::clicked, this, [this] { shell_.act([](CaseRun& r) { r.giveDrug("epi"); }); });
    connect(&shell_, &AppShell::snapshotRefreshed, this, &GameScreen::refresh);
    shown_.fill(-1);
    refresh();

    auto* panel = new monitor::MonitorPanel(this);
    monitor_ = panel;
    monitorArea_->addWidget(panel);
    connect(panel, &monitor::MonitorPanel::termRequested, this,
            [this](const QString& key) { shell_.openTerm(key.toStdString()); });
    MonitorHooks hooks;
    hooks.frame = [panel](double dt, const RunSnapshot& snapshot) { panel->frame(dt, snapshot); };
    hooks.press = [panel] { panel->onPress(); };
    hooks.shock = [panel] { panel->onShock(); };
    hooks.reset = [panel] { panel->reset(); };
    hooks.displayModes = [panel](bool reducedMotion, bool colorBlind) {
        panel->setDisplayModes(reducedMotion, colorBlind);
    };
    shell_.setMonitorHooks(std::move(hooks));
}

void GameScreen::refresh() {
    const RunSnapshot& s = shell_.snap();
    if (s.rhythm != shownRhythm_) {
        shownRhythm_ = s.rhythm;
        const content::RhythmInfo* info = content::findRhythm(s.rhythm);
        rhythm_->setText(info
                             ? QString::fromUtf8(info->name.data(), static_cast<qsizetype>(info->name.size()))
                             : QString::fromStdString(s.rhythm));
    }
    const std::array<double, 6> now{std::floor(s.t), s.hr, s.sbp, s.dbp, s.spo2, s.etco2};
    if (now == shown_) return;
    if (now[0] != shown_[0]) clock_->setText(clockText(s.t));
    shown_ = now;
    vitals_->setText(QStringLiteral("HR %1 · BP %2/%3 · SpO₂ %4% · EtCO₂ %5")
                         .arg(num(s.hr), num(s.sbp), num(s.dbp), num(s.spo2), num(s.etco2)));
}

}  // namespace orv::ui
