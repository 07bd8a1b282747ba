#include "ui/toast_view.h"

#include "ui/app_shell.h"

#include <QStyle>

namespace orv::ui {

ToastView::ToastView(AppShell& shell, QWidget* parent) : QLabel(parent), shell_(shell) {
    setObjectName("shellToast");
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    // Screen readers hear toasts through the live region, not from here.
    setAccessibleName(QStringLiteral("toast"));
    hide();
    connect(&shell_, &AppShell::toastChanged, this, &ToastView::refresh);
}

void ToastView::refresh() {
    const auto& toast = shell_.state().toast;
    if (!toast) {
        hide();
        return;
    }
    setText(QString::fromStdString(toast->msg));
    const QString kind = QString::fromStdString(toast->kind);
    if (property("kind").toString() != kind) {
        setProperty("kind", kind);
        style()->unpolish(this);
        style()->polish(this);
    }
    place();
    show();
    raise();
}

void ToastView::place() {
    const QWidget* area = parentWidget();
    if (!area) return;
    const int width = std::min(560, std::max(200, area->width() - 48));
    setFixedWidth(width);
    adjustSize();
    // Above the bottom row of bedside actions.
    move((area->width() - width) / 2, area->height() - height() - 96);
}

}  // namespace orv::ui
