/*
 * Draws a floating alarm banner. setAlarm sets its content, place sets its position, and advance
 * steps its slide-in from the caller's frame clock. place remembers the anchor and width limit so
 * that content and font changes can lay the banner out again. sizeHint and heightFor measure with
 * the same three fonts that paintEvent draws with. The widget extends kGlow pixels past the
 * visible box on every side, and each size and offset accounts for that margin.
 */
#include "monitor/alarm_banner.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "monitor/monitor_palette.h"

namespace orv::monitor {

namespace {
const QColor kBackground(0x08, 0x10, 0x16, 0xe6);
const QColor kAmberBorder(255, 176, 32, 115);
const QColor kAmberText(0xff, 0xd9, 0x8a);
const QColor kRedBorder(0xff, 0x4d, 0x5e, 0xb3);
const QColor kRedText(0xff, 0xb3, 0xbb);
const QColor kReasonText(0xd5, 0xe6, 0xf0);
constexpr double kSlideSeconds = 0.18;
constexpr double kSlideDistance = 10;  // px it drops in from
constexpr int kGlow = 10;              // transparent margin holding the red glow
constexpr double kPadX = 10;
constexpr double kPadY = 6;
constexpr double kRadius = 8;
constexpr double kGap = 8;
}  // namespace

AlarmBanner::AlarmBanner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("alarmBanner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    updateFonts();
    // Starting hidden makes the first shown alarm take the slide-in path in setAlarm.
    hide();
}

void AlarmBanner::updateFonts() {
    titleFont_ = pixelFont(*this, 11, QFont::Bold);
    textFont_ = pixelFont(*this, 11);
    mutedFont_ = pixelFont(*this, 10);
}

void AlarmBanner::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateFonts();
        // A font change alters every measurement, so the banner is placed again at the last
        // anchor.
        place(topRight_, maxWidth_);
    }
}

QString AlarmBanner::title() const {
    // Any tier other than 2, including 0 or 3, gets the amber title.
    return tier_ == 2 ? QStringLiteral("危重报警") : QStringLiteral("报警");
}

QString AlarmBanner::bodyText() const {
    return reasons_;
}

void AlarmBanner::setAlarm(bool shown, int tier, const QString& reasons, bool muted) {
    if (!shown) {
        if (!isHidden()) hide();
        return;
    }
    // Comparing with the previous values keeps an identical repeated report from relaying out or
    // repainting.
    const bool changed = tier != tier_ || reasons != reasons_ || muted != muted_;
    tier_ = tier;
    reasons_ = reasons;
    muted_ = muted;
    // Only a hidden banner restarts the slide; updates while it is shown change content without
    // animating again.
    if (isHidden()) {
        slide_ = 0;
        show();
        raise();
    }
    if (changed) {
        place(topRight_, maxWidth_);
        update();
    }
}

void AlarmBanner::advance(double dt) {
    // Once fully slid in, no further repaints are requested.
    if (isHidden() || slide_ >= 1) return;
    // Progress grows linearly and is clamped at 1: three steps of 0.06 s take it from 0 to 1.
    slide_ = std::min(1.0, slide_ + dt / kSlideSeconds);
    update();
}

int AlarmBanner::heightFor(int width) const {
    // Title, reasons and the muted note flow as one wrapped paragraph.
    const double inner = width - 2 * kGlow - 2 * kPadX;
    const QFontMetricsF title(titleFont_);
    const double titleWidth = title.horizontalAdvance(this->title()) + kGap;
    const double mutedWidth =
        muted_ ? QFontMetricsF(mutedFont_).horizontalAdvance(QStringLiteral("已静音")) + kGap : 0;
    const QFontMetricsF text(textFont_);
    // The reasons wrap in the space left beside the title and muted note, never narrower than 20
    // px; 1000 only bounds the measuring height.
    const QRectF bounds = text.boundingRect(
        QRectF(0, 0, std::max(20.0, inner - titleWidth - mutedWidth), 1000), Qt::TextWordWrap, bodyText());
    const double line = std::max(text.height(), title.height());
    // At least one line tall even with empty reasons, plus padding and the glow margin above and
    // below.
    return static_cast<int>(std::ceil(std::max(line, bounds.height()) + 2 * kPadY)) + 2 * kGlow;
}

QSize AlarmBanner::sizeHint() const {
    const QFontMetricsF title(titleFont_);
    const QFontMetricsF text(textFont_);
    // The unwrapped one-line width, which place then caps.
    double w = title.horizontalAdvance(this->title()) + kGap + text.horizontalAdvance(bodyText()) + 2 * kPadX;
    if (muted_) w += kGap + QFontMetricsF(mutedFont_).horizontalAdvance(QStringLiteral("已静音"));
    const int width = static_cast<int>(std::ceil(w)) + 2 * kGlow;
    return QSize(width, heightFor(width));
}

void AlarmBanner::place(QPoint topRight, int maxWidth) {
    topRight_ = topRight;
    maxWidth_ = maxWidth;
    // maxWidth limits the visible box, so the two glow margins are added back; a short alarm keeps
    // its narrower natural width.
    const int width = std::min(sizeHint().width(), maxWidth + 2 * kGlow);
    const int height = heightFor(width);
    // For width 300 and anchor (800, 40) the widget spans x 510 to 810 and starts at y 30, putting
    // the visible box's top right corner at the anchor.
    setGeometry(topRight.x() - width + kGlow, topRight.y() - kGlow, width, height);
}

void AlarmBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Quadratic ease-out: at slide 0.5 the eased value is 0.75, so the banner is three quarters
    // opaque and 2.5 px above its resting place.
    const double eased = 1 - (1 - slide_) * (1 - slide_);
    p.setOpacity(eased);
    p.translate(0, -kSlideDistance * (1 - eased));

    const QRectF box = QRectF(rect()).adjusted(kGlow, kGlow, -kGlow, -kGlow);
    const bool critical = tier_ == 2;
    if (critical) {
        // Rings at i = 10, 8, 6, 4, 2, each grown by i − 1 around the box; alpha runs from 0.02 on
        // the outermost ring to 0.10 at i = 2.
        for (int i = kGlow; i > 0; i -= 2) {
            const double alpha = 0.10 * (1.0 - static_cast<double>(i) / kGlow) + 0.02;
            p.setPen(QPen(palette::withAlpha(palette::kBad, alpha), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(-i + 1, -i + 1, i - 1, i - 1), kRadius + i, kRadius + i);
        }
    }
    p.setPen(QPen(critical ? kRedBorder : kAmberBorder, 1));
    p.setBrush(kBackground);
    // The half-pixel inset puts the 1 px border on pixel centres.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    const QRectF inner = box.adjusted(kPadX, kPadY, -kPadX, -kPadY);
    const QFontMetricsF titleMetrics(titleFont_);
    const double lineH = std::max(titleMetrics.height(), QFontMetricsF(textFont_).height());
    p.setFont(titleFont_);
    p.setPen(critical ? kRedText : kAmberText);
    p.drawText(QRectF(inner.left(), inner.top(), inner.width(), lineH), Qt::AlignLeft | Qt::AlignVCenter,
               title());
    // The reasons start after the title and a gap, which matches the width heightFor subtracts.
    double x = inner.left() + titleMetrics.horizontalAdvance(title()) + kGap;

    double right = inner.right();
    if (muted_) {
        const QString mutedText = QStringLiteral("已静音");
        p.setFont(mutedFont_);
        p.setPen(palette::kDim);
        // The muted note sits right-aligned on the first line, and the reasons' right edge is
        // pulled in by its width and a gap.
        p.drawText(QRectF(inner.left(), inner.top(), inner.width(), lineH), Qt::AlignRight | Qt::AlignVCenter,
                   mutedText);
        right -= QFontMetricsF(mutedFont_).horizontalAdvance(mutedText) + kGap;
    }
    p.setFont(textFont_);
    p.setPen(kReasonText);
    // The width is clamped at 0 when the title and muted note leave no room.
    p.drawText(QRectF(x, inner.top(), std::max(0.0, right - x), inner.height()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, bodyText());
}

}  // namespace orv::monitor
