/*
 * Builds the card shown for an overlay that has no dialog of its own. The card has the key as its
 * title, an optional dimmed line describing what the overlay was opened with, and a close button
 * that asks the shell to close that same overlay.
 */
#include "ui/overlays/placeholder_overlay.h"

#include "ui/app_shell.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::ui {

namespace {

// Only "term", "mistake" and "branch" have a subject. Any other key, or "branch" with no pending
// branch, gives an empty string, and the card then has no body label.
QString subjectOf(AppShell& shell, const QString& key) {
    if (key == QLatin1String("term")) return QString::fromStdString(shell.state().termKey);
    if (key == QLatin1String("mistake")) return QString::fromStdString(shell.state().mistakeId);
    if (key == QLatin1String("branch") && shell.run().pendingBranch)
        return QString::fromStdString(shell.run().pendingBranch->prompt);
    return {};
}

}  // namespace

PlaceholderOverlay::PlaceholderOverlay(AppShell& shell, const QString& key, QWidget* parent)
    : QFrame(parent) {
    setObjectName("overlayCard");
    setProperty("panel", true);
    setAccessibleName(key);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto* title = new QLabel(key, this);
    title->setObjectName("overlayTitle");
    column->addWidget(title);
    const QString subject = subjectOf(shell, key);
    if (!subject.isEmpty()) {
        auto* body = new QLabel(subject, this);
        body->setWordWrap(true);
        body->setProperty("dim", true);
        column->addWidget(body);
    }
    column->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("overlayClose");
    column->addWidget(close, 0, Qt::AlignRight);
    // A copy of the key is kept for the close handler, so the handler does not depend on the
    // constructor's argument.
    const std::string k = key.toStdString();
    connect(close, &QPushButton::clicked, this, [&shell, k] { shell.closeOverlay(k); });
}

}  // namespace orv::ui
