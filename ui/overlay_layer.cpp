/*
 * Shows one overlay card at a time on a dimmed full-window layer. showOverlay follows the shell's
 * overlayChanged: it replaces the card through the factory for that key and remembers the focus to
 * restore on close. It also centres the card and keeps Tab focus inside it, while presses outside
 * the card ask the shell to close the top overlay. Cards are reported to accessibility tools as
 * dialogs.
 */
#include "ui/overlay_layer.h"

#include "ui/app_shell.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace orv::ui {

namespace {

// Screen readers are told that a card is a dialog.
QAccessibleInterface* cardAccessible(const QString& className, QObject* object) {
    Q_UNUSED(className);
    // Only widgets marked by showOverlay are handled here; returning nullptr leaves every other
    // object to Qt's own interfaces.
    if (object && object->isWidgetType() && object->property("overlayCard").toBool()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    }
    return nullptr;
}

bool takesTabFocus(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled();
}

}  // namespace

OverlayLayer::OverlayLayer(AppShell& shell, std::map<std::string, OverlayFactory> factories, QWidget* parent)
    : QWidget(parent), shell_(shell), factories_(std::move(factories)) {
    // The static initialiser installs the accessibility factory once, however many layers are
    // built.
    static const bool installed = [] {
        QAccessible::installFactory(cardAccessible);
        return true;
    }();
    (void)installed;
    setObjectName("overlayLayer");
    // The layer stays hidden until a non-empty overlay key arrives.
    hide();
    connect(&shell_, &AppShell::overlayChanged, this, &OverlayLayer::showOverlay);
}

void OverlayLayer::setFactory(const std::string& key, OverlayFactory factory) {
    factories_[key] = std::move(factory);
}

void OverlayLayer::showOverlay(const QString& key) {
    // The old card is hidden at once but deleted later through the event loop, not immediately.
    if (card_) {
        card_->hide();
        card_->deleteLater();
        card_ = nullptr;
    }
    // An empty key means no overlay: the layer hides and focus returns to where it was before the
    // first overlay opened.
    if (key.isEmpty()) {
        hide();
        if (focusBefore_) focusBefore_->setFocus(Qt::OtherFocusReason);
        focusBefore_ = nullptr;
        return;
    }
    // Switching from one overlay straight to another keeps the focus to return to.
    if (!isVisible()) focusBefore_ = QApplication::focusWidget();

    const auto found = factories_.find(key.toStdString());
    // A key without a usable factory, or a factory that returns no card, shows no card.
    if (found == factories_.end() || !found->second) return;
    QWidget* card = found->second(shell_, this);
    if (!card) return;
    card->setParent(this);
    card->setProperty("overlayCard", true);
    // A card keeps its own object name; otherwise it gets the default "overlayCard" name.
    card->setObjectName(card->objectName().isEmpty() ? QStringLiteral("overlayCard") : card->objectName());
    card->setAttribute(Qt::WA_StyledBackground);
    card_ = card;

    // The layer covers the whole parent rectangle.
    setGeometry(parentWidget() ? parentWidget()->rect() : geometry());
    show();
    raise();
    card->show();
    placeCard();

    const QList<QWidget*> focusable = focusableInCard();
    if (!focusable.isEmpty()) {
        focusable.first()->setFocus(Qt::TabFocusReason);
    } else {
        card->setFocus(Qt::OtherFocusReason);
    }
}

void OverlayLayer::placeCard() {
    if (!card_) return;
    const QSize hint = card_->sizeHint().expandedTo(card_->minimumSizeHint());
    // The card is at least 320 by 120 and at most 48 px smaller than the layer, but never below
    // those minimums. For example, a 500-wide hint in a 1000-wide layer gives 500, and a 300-wide
    // layer still gets 320.
    const int w = std::min(std::max(hint.width(), 320), std::max(320, width() - 48));
    const int h = std::min(std::max(hint.height(), 120), std::max(120, height() - 48));
    card_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

QList<QWidget*> OverlayLayer::focusableInCard() const {
    QList<QWidget*> out;
    if (!card_) return out;
    // The focus chain gives the Tab order; only the card's own widgets count.
    QWidget* w = card_->nextInFocusChain();
    while (w && w != card_) {
        // The focus chain spans the whole window, so only descendants of the card that can take
        // Tab focus count.
        if (card_->isAncestorOf(w) && takesTabFocus(w)) out.append(w);
        w = w->nextInFocusChain();
    }
    return out;
}

bool OverlayLayer::focusNextPrevChild(bool next) {
    const QList<QWidget*> focusable = focusableInCard();
    if (focusable.isEmpty()) {
        if (card_) card_->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Focus wraps around: Tab from the last widget goes to the first, and Shift+Tab from the first
    // goes to the last. Returning true keeps Qt from moving focus out of the card.
    const qsizetype at = focusable.indexOf(QApplication::focusWidget());
    qsizetype to = 0;
    if (at < 0) {
        to = next ? 0 : focusable.size() - 1;
    } else {
        to = (at + (next ? 1 : -1) + focusable.size()) % focusable.size();
    }
    focusable[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void OverlayLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The backdrop is a dark fill at 170 of 255 alpha over the whole window.
    painter.fillRect(rect(), QColor(2, 6, 12, 170));
}

void OverlayLayer::mousePressEvent(QMouseEvent* event) {
    // Presses inside the card that its widgets did not take end up here too.
    if (card_ && card_->geometry().contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    event->accept();
    // A press on the backdrop closes only the top overlay.
    shell_.closeTopOverlay();
}

void OverlayLayer::resizeEvent(QResizeEvent*) {
    // A resize re-centres the card; the layer's own geometry is set only when an overlay opens.
    placeCard();
}

}  // namespace orv::ui
