#include "ui/screens/menu_screen.h"

#include "ui/app_shell.h"
#include "ui/screens/page_parts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::ui {

MenuScreen::MenuScreen(AppShell& shell, QWidget* parent) : ScreenPage(shell, parent) {
    setObjectName("menuScreen");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(48, 40, 48, 40);
    column->setSpacing(14);
    column->addStretch(1);
    column->addWidget(makeHeading(QStringLiteral("Vitalmark"), this), 0, Qt::AlignHCenter);

    auto* start = makeButton(QStringLiteral("开始抢救"), "menuStart", this);
    auto* cases = makeButton(QStringLiteral("进入病例库 →"), "menuCases", this);
    auto* pick = makeButton(QStringLiteral("🎛 自定义推演"), "menuPick", this);
    auto* stats = makeButton(QStringLiteral("🏆 战绩与存档"), "menuStats", this);
    for (QPushButton* b : {start, cases, pick, stats}) {
        b->setMinimumWidth(260);
        column->addWidget(b, 0, Qt::AlignHCenter);
    }
    column->addStretch(2);

    connect(start, &QPushButton::clicked, this,
            [this] { shell_.startFree("VF", shell_.state().difficulty); });
    connect(cases, &QPushButton::clicked, this, [this] { shell_.showScreen("cases"); });
    connect(pick, &QPushButton::clicked, this, [this] { shell_.showScreen("pick"); });
    connect(stats, &QPushButton::clicked, this, [this] { shell_.showScreen("stats"); });
}

}  // namespace orv::ui
