/*
 * Shows the shell's single toast as a label. The constructor connects toastChanged to refresh.
 * refresh reads the toast from the shell's state and hides the label when there is none. Otherwise
 * it sets the text and kind, sizes and centres the label through place, and raises it above its
 * siblings.
 */
#include "ui/toast_view.h"

#include "ui/app_shell.h"

#include <QStyle>

namespace orv::ui {

ToastView::ToastView(AppShell& shell, QWidget* parent) : QLabel(parent), shell_(shell) {
    setObjectName("shellToast");
    setAttribute(Qt::WA_StyledBackground);
    // Mouse clicks pass through the toast to the widgets beneath it.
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
    // The style is re-polished only when the kind changes, because setting the property alone does
    // not reapply the style sheet's rules for it.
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
    // Centred 56 px from the top, as wide as its text needs and at most 70 % of the shell.
    constexpr int kTop = 56;
    constexpr double kMaxShare = 0.7;
    ensurePolished();
    // For example, with a 1000 px shell, 300 px of text and 20 px of frame, the width is 322;
    // longer text is capped at 700 px and wraps.
    const int chrome = width() - contentsRect().width();
    const int maxWidth = static_cast<int>(area->width() * kMaxShare);
    const int textWidth = fontMetrics().horizontalAdvance(text()) + 2;
    const int width = std::max(1, std::min(maxWidth, textWidth + chrome));
    setFixedWidth(width);
    const int height = heightForWidth(width);
    // When heightForWidth gives no positive height, the size hint's height is used instead.
    setFixedHeight(height > 0 ? height : sizeHint().height());
    move((area->width() - width) / 2, kTop);
}

}  // namespace orv::ui
