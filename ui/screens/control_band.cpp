/*
 * Builds the row of bedside buttons. Pads, charge and shock act on the CaseRun through shell.act,
 * and compressions do so on press and release. Adrenaline goes through the shell's drug-panel call
 * rather than acting on the run directly.
 */
#include "ui/screens/control_band.h"

#include "ui/app_shell.h"
#include "ui/screens/page_parts.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace orv::ui {

ControlBand::ControlBand(AppShell& shell, QWidget* parent) : QFrame(parent) {
    setObjectName("controlBand");
    setAccessibleName(QStringLiteral("抢救操作（物理操作与药物面板）"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 10);
    row->setSpacing(8);
    auto* cpr = makeButton(QStringLiteral("胸外按压 CPR"), "actCpr", this);
    auto* pads = makeButton(QStringLiteral("贴放电极片/探头"), "actPads", this);
    auto* charge = makeButton(QStringLiteral("充电"), "actCharge", this);
    auto* shock = makeButton(QStringLiteral("放电"), "actShock", this);
    auto* epi = makeButton(QStringLiteral("肾上腺素"), "actEpi", this);
    for (QPushButton* b : {cpr, pads, charge, shock, epi}) {
        b->setProperty("role", "action");
        // CPR gets stretch factor 2, twice that of each of the other four buttons.
        row->addWidget(b, b == cpr ? 2 : 1);
    }
    // Compressions follow pressed and released rather than clicked, so press and releaseCpr
    // bracket the time the button is held down.
    connect(cpr, &QPushButton::pressed, this, [&shell] { shell.act([](CaseRun& r) { r.press(); }); });
    connect(cpr, &QPushButton::released, this, [&shell] { shell.act([](CaseRun& r) { r.releaseCpr(); }); });
    connect(pads, &QPushButton::clicked, this, [&shell] { shell.act([](CaseRun& r) { r.attachPads(); }); });
    connect(charge, &QPushButton::clicked, this,
            [&shell] { shell.act([](CaseRun& r) { r.startCharge(); }); });
    connect(shock, &QPushButton::clicked, this,
            [&shell] { shell.act([](CaseRun& r) { r.defibrillate(); }); });
    connect(epi, &QPushButton::clicked, this, [&shell] { shell.giveDrugFromPanel("epi"); });
}

}  // namespace orv::ui
