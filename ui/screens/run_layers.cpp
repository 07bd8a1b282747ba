/*
 * Provides three overlay widgets for the run screen, all of which let mouse events pass through.
 * BusyBar sizes a fill frame to the progress under a centred label. GuidedHintBar flips a style
 * mark on its dot from a timer that runs only while the bar is visible and blinking is on.
 * ShockFlash animates an opacity effect down to zero and hides itself when the fade ends.
 */
#include "ui/screens/run_layers.h"

#include "common/rounding.h"
#include "ui/screens/page_parts.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVariantAnimation>

namespace orv::ui {

namespace {

constexpr int kBlinkMs = 600;
constexpr double kFlashStart = 0.8;
constexpr int kFlashMs = 450;
constexpr int kFlashSafeMs = 1400;

}  // namespace

BusyBar::BusyBar(QWidget* parent) : QFrame(parent) {
    setObjectName("busyBar");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(300, 22);
    fill_ = new QFrame(this);
    fill_->setObjectName("busyFill");
    text_ = makeLabel({}, "busyText", this);
    text_->setAlignment(Qt::AlignCenter);
    hide();
}

// For example, a progress of 0.456 on the 300 px bar gives a fill int(300 × 0.456) = 136 px wide.
void BusyBar::showBusy(const std::optional<BusyProgress>& busy) {
    if (!busy) {
        hide();
        // Resetting to -1 makes the next busy state always place the fill, even if its progress
        // equals the last one.
        progress_ = -1;
        return;
    }
    const double p = clampTo(busy->progress, 0, 1);
    const QString text = QStringLiteral("%1 %2%").arg(qtext(busy->label)).arg(roundToInt(p * 100));
    if (text_->text() != text) text_->setText(text);
    if (p != progress_) {
        progress_ = p;
        placeFill();
    }
    // It is shown and raised above its siblings only when it first appears.
    if (isHidden()) {
        show();
        raise();
    }
}

void BusyBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    placeFill();
}

void BusyBar::placeFill() {
    const QRect inner = rect();
    // The max keeps the unset -1 at zero width.
    fill_->setGeometry(0, 0, static_cast<int>(inner.width() * std::max(0.0, progress_)), inner.height());
    text_->setGeometry(inner);
}

GuidedHintBar::GuidedHintBar(QWidget* parent) : QFrame(parent), blink_(new QTimer(this)) {
    setObjectName("guidedHint");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    dot_ = makeLabel(QStringLiteral("●"), "guidedDot", this);
    text_ = makeLabel({}, "guidedText", this);
    text_->setAccessibleName(QStringLiteral("引导提示"));
    row->addWidget(dot_);
    row->addWidget(text_, 1);
    blink_->setInterval(kBlinkMs);
    connect(blink_, &QTimer::timeout, this,
            [this] { setStyleMark(dot_, "off", !dot_->property("off").toBool()); });
    hide();
}

void GuidedHintBar::setHint(const QString& text) {
    if (text_->text() != text) text_->setText(text);
}

// The timer starts here only while visible; otherwise showEvent starts it later. Turning blinking
// off clears the mark so the dot stays lit.
void GuidedHintBar::setBlinking(bool on) {
    blinking_ = on;
    if (!on) {
        blink_->stop();
        setStyleMark(dot_, "off", false);
    } else if (isVisible()) {
        blink_->start();
    }
}

void GuidedHintBar::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (blinking_) blink_->start();
}

void GuidedHintBar::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // Hiding always stops the timer. Showing restarts it only if blinking is still on.
    blink_->stop();
}

ShockFlash::ShockFlash(QWidget* parent)
    : QFrame(parent), effect_(new QGraphicsOpacityEffect(this)), fade_(new QVariantAnimation(this)) {
    setObjectName("runFlash");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The layer starts fully transparent.
    effect_->setOpacity(0);
    setGraphicsEffect(effect_);
    fade_->setStartValue(kFlashStart);
    fade_->setEndValue(0.0);
    connect(fade_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { effect_->setOpacity(v.toDouble()); });
    connect(fade_, &QVariantAnimation::finished, this, &QWidget::hide);
    hide();
}

void ShockFlash::flash(bool flashSafe) {
    // Stopping first means a flash during a fade restarts from the start value with the new
    // duration.
    fade_->stop();
    fade_->setDuration(flashSafe ? kFlashSafeMs : kFlashMs);
    effect_->setOpacity(kFlashStart);
    show();
    raise();
    fade_->start();
}

double ShockFlash::opacity() const {
    // A hidden flash reads 0, whatever the effect last held.
    return isHidden() ? 0 : effect_->opacity();
}

}  // namespace orv::ui
