/*
 * Builds a placeholder page with a heading, a stretch, then a left-aligned back button that sends
 * the shell to the "menu" screen; its skip link targets the heading.
 */
#include "ui/screens/pending_screen.h"

#include "ui/app_shell.h"
#include "ui/screens/page_parts.h"
#include "ui/screens/skip_link.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::ui {

PendingScreen::PendingScreen(AppShell& shell, const QString& heading, const char* objectName, QWidget* parent)
    : ScreenPage(shell, parent) {
    setObjectName(objectName);
    auto* skip = new SkipLink(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 16);
    auto* title = makeHeading(heading, this);
    column->addWidget(title);
    column->addStretch(1);
    auto* back = makeButton(QStringLiteral("返回"), "screenBack", this);
    column->addWidget(back, 0, Qt::AlignLeft);
    skip->setTarget(title);
    // The skip link was created before the other children, so it is raised to sit above them.
    skip->raise();
    connect(back, &QPushButton::clicked, this, [this] { shell_.showScreen("menu"); });
}

}  // namespace orv::ui
