/*
 * Lays the top bar's items out by hand, either in one scrolled line or wrapped into rows. relayout
 * places each visible item from the current offset, records the height it used and then calls
 * placeEnd. placeEnd pulls back an offset that overshoots and shows or hides the fade and the ⟩
 * button. The wheel, the glide animation and the focus filter all scroll through setOffset, which
 * clamps the offset and lays the items out again.
 */
#include "ui/screens/bar_strip.h"

#include "ui/screens/page_parts.h"

#include <QEvent>
#include <QPushButton>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>

namespace orv::ui {

namespace {

constexpr int kPadX = 12;
constexpr int kPadY = 8;
constexpr int kGap = 8;
constexpr int kMinHeight = 46;
constexpr int kOverflowSlack = 8;
constexpr int kFadeWidth = 26;
constexpr int kMoreStep = 260;
constexpr int kGlideMs = 180;

}  // namespace

BarStrip::BarStrip(QWidget* parent) : QFrame(parent), glide_(new QVariantAnimation(this)) {
    setObjectName("barStrip");
    // An Ignored width lets the parent make the strip narrower than its items, which is what makes
    // overflow and scrolling possible.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    fade_ = new QWidget(this);
    fade_->setObjectName("barFade");
    fade_->setAttribute(Qt::WA_StyledBackground);
    // Clicks pass through the fade to the items under it.
    fade_->setAttribute(Qt::WA_TransparentForMouseEvents);
    more_ = makeButton(QStringLiteral("⟩"), "barMore", this);
    more_->setAccessibleName(QStringLiteral("顶栏还有更多按钮，向右滚动"));
    more_->setToolTip(QStringLiteral("还有更多按钮，点一下向右滚"));
    more_->setFocusPolicy(Qt::NoFocus);
    glide_->setDuration(kGlideMs);
    connect(glide_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setOffset(v.toInt()); });
    connect(more_, &QPushButton::clicked, this, [this] { scrollBy(kMoreStep); });
    fade_->hide();
    more_->hide();
}

void BarStrip::addItem(QWidget* item) {
    item->setParent(this);
    // The filter lets the strip follow each item's focus, show and hide events.
    item->installEventFilter(this);
    items_.append(item);
    more_->raise();
}

void BarStrip::setWrap(bool wrap) {
    if (wrap == wrap_) return;
    wrap_ = wrap;
    // Wrapped rows start at the left edge, so any sideways scroll is dropped.
    offset_ = 0;
    relayout();
}

int BarStrip::rowHeight() const {
    int h = 0;
    for (const QWidget* item : items_)
        if (!item->isHidden()) h = std::max(h, item->sizeHint().height());
    // The row is never lower than 46 − 2·8 = 30 px, so sizeHint gives at least kMinHeight even for
    // an empty strip.
    return std::max(h, kMinHeight - 2 * kPadY);
}

int BarStrip::contentWidth() const {
    int width = 0;
    for (const QWidget* item : items_) {
        if (item->isHidden()) continue;
        if (width > 0) width += kGap;
        width += item->sizeHint().width();
    }
    // Example: items 100 and 80 px wide give 12 + 100 + 8 + 80 + 12 = 212.
    return width + 2 * kPadX;
}

int BarStrip::hiddenRight() const {
    return wrap_ ? 0 : std::max(0, contentWidth() - offset_ - width());
}

void BarStrip::relayout() {
    const int line = rowHeight();
    int x = kPadX - (wrap_ ? 0 : offset_);
    int y = kPadY;
    for (QWidget* item : items_) {
        if (item->isHidden()) continue;
        const QSize hint = item->sizeHint();
        // A new row starts only for an item that would cross the right padding and is not first in
        // its row. An item wider than the strip therefore sits alone on its row.
        if (wrap_ && x > kPadX && x + hint.width() > width() - kPadX) {
            x = kPadX;
            y += line + kGap;
        }
        item->setGeometry(x, y + (line - hint.height()) / 2, hint.width(), hint.height());
        x += hint.width() + kGap;
    }
    // When the height changes, the parent layout is told to ask for sizeHint again.
    const int height = y + line + kPadY;
    if (height != wrappedHeight_) {
        wrappedHeight_ = height;
        updateGeometry();
    }
    placeEnd();
}

void BarStrip::placeEnd() {
    // Scrolled past the end (the window grew): come back.
    const int maxOffset = std::max(0, contentWidth() - width());
    if (!wrap_ && offset_ > maxOffset) {
        setOffset(maxOffset);
        return;
    }
    // Up to 8 px of overflow counts as none, so a near fit shows neither the fade nor ⟩.
    const bool overflow = hiddenRight() > kOverflowSlack;
    fade_->setVisible(overflow);
    more_->setVisible(overflow);
    if (!overflow) return;
    fade_->setGeometry(width() - kFadeWidth, 0, kFadeWidth, height());
    const QSize hint = more_->sizeHint();
    more_->setGeometry(width() - hint.width() - 4, (height() - hint.height()) / 2, hint.width(),
                       hint.height());
    fade_->raise();
    more_->raise();
}

void BarStrip::setOffset(int offset) {
    const int clamped = std::clamp(offset, 0, std::max(0, contentWidth() - width()));
    // When the offset stays the same, the items are not moved again, but the fade and ⟩ are still
    // updated.
    if (clamped == offset_) {
        placeEnd();
        return;
    }
    offset_ = clamped;
    relayout();
}

void BarStrip::scrollBy(int dx) {
    if (wrap_) return;
    glide_->stop();
    glide_->setStartValue(offset_);
    glide_->setEndValue(std::clamp(offset_ + dx, 0, std::max(0, contentWidth() - width())));
    glide_->start();
}

QSize BarStrip::sizeHint() const {
    return {contentWidth(), std::max(kMinHeight, wrap_ ? wrappedHeight_ : rowHeight() + 2 * kPadY)};
}

QSize BarStrip::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

bool BarStrip::event(QEvent* event) {
    // An item's text or size changed.
    if (event->type() == QEvent::LayoutRequest) relayout();
    return QFrame::event(event);
}

void BarStrip::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    relayout();
}

void BarStrip::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // A horizontal delta wins, otherwise the vertical one scrolls sideways. Half the delta is
    // used: one notch downward (−120) adds 60 px to the offset and reveals more on the right.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    if (wrap_ || step == 0) {
        QFrame::wheelEvent(event);
        return;
    }
    glide_->stop();
    setOffset(offset_ - step / 2);
    event->accept();
}

bool BarStrip::eventFilter(QObject* watched, QEvent* event) {
    auto* item = qobject_cast<QWidget*>(watched);
    if (!item) return false;
    switch (event->type()) {
        case QEvent::FocusIn:
            // Tabbing onto an item scrolled out of sight brings it into view.
            if (!wrap_) {
                const QRect r = item->geometry();
                // An item cut off on the left is brought in to kPadX from the left edge. One that
                // reaches under the fade is moved to end kFadeWidth + kPadX from the right edge.
                if (r.left() < 0) setOffset(offset_ + r.left() - kPadX);
                if (r.right() > width() - kFadeWidth)
                    setOffset(offset_ + r.right() - width() + kFadeWidth + kPadX);
            }
            break;
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            relayout();
            break;
        default:
            break;
    }
    // Returns false, so the items still receive every event.
    return false;
}

}  // namespace orv::ui
