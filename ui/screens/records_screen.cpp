#include "ui/screens/records_screen.h"

#include "ui/app_shell.h"
#include "ui/screens/page_parts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::ui {

RecordsScreen::RecordsScreen(AppShell& shell, const QString& heading, const char* objectName, QWidget* parent)
    : ScreenPage(shell, parent) {
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(48, 40, 48, 40);
    column->addWidget(makeHeading(heading, this));
    column->addStretch(1);
    auto* back = makeButton(QStringLiteral("返回"), "screenBack", this);
    column->addWidget(back, 0, Qt::AlignLeft);
    connect(back, &QPushButton::clicked, this, [this] { shell_.showScreen("menu"); });
}

}  // namespace orv::ui
