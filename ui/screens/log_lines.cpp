#include "ui/screens/log_lines.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {

// The time column, and the gap between it and the message.
constexpr int kTimeWidth = 44;
constexpr int kTimeGap = 10;
constexpr int kLineSpacing = 2;

}  // namespace

LogLines::LogLines(std::vector<Line> lines, QWidget* parent) : QFrame(parent), lines_(std::move(lines)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QStringList spoken;
    for (const Line& line : lines_)
        spoken << line.time + QLatin1Char(' ') + line.text;
    setAccessibleDescription(spoken.join(QLatin1Char('\n')));
}

LogLines::~LogLines() = default;

QColor LogLines::toneColor(const QString& tone) const {
    const QColor text = textColor_.isValid() ? textColor_ : palette().color(QPalette::WindowText);
    const QColor* chosen = tone == QLatin1String("ok")       ? &okColor_
                           : tone == QLatin1String("warn")   ? &warnColor_
                           : tone == QLatin1String("danger") ? &dangerColor_
                                                             : nullptr;
    return chosen && chosen->isValid() ? *chosen : text;
}

QMargins LogLines::insets() const {
    // The frame's border and the contents margins, the same at every size.
    const QRect inner = contentsRect();
    return {inner.left(), inner.top(), rect().right() - inner.right(), rect().bottom() - inner.bottom()};
}

void LogLines::layOut(int width) const {
    if (width == laidOutWidth_) return;
    laidOutWidth_ = width;
    const QMargins m = insets();
    const int textWidth = std::max(1, width - m.left() - m.right() - kTimeWidth - kTimeGap);
    const int timeHeight = QFontMetrics(font()).height();
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layouts_.clear();
    qreal y = m.top();
    for (const Line& line : lines_) {
        auto layout = std::make_unique<QTextLayout>(line.text, font());
        layout->setTextOption(wrap);
        layout->beginLayout();
        qreal height = 0;
        for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
            row.setLineWidth(textWidth);
            row.setPosition(QPointF(0, height));
            height += row.height();
        }
        layout->endLayout();
        layout->setPosition(QPointF(0, y));
        y += std::max<qreal>(height, timeHeight) + kLineSpacing;
        layouts_.push_back(std::move(layout));
    }
    if (!lines_.empty()) y -= kLineSpacing;
    laidOutHeight_ = static_cast<int>(std::ceil(y)) + m.bottom();
}

int LogLines::heightForWidth(int width) const {
    // The card asks for its own width and for the one its scroll area gives
    // the log, in turns; each is wrapped once.
    if (const auto known = heights_.find(width); known != heights_.end()) return known->second;
    layOut(width);
    // A window dragged wider and narrower asks for many widths; keep a few.
    if (heights_.size() >= 8) heights_.clear();
    heights_[width] = laidOutHeight_;
    return laidOutHeight_;
}

QSize LogLines::sizeHint() const {
    // Only its height for the width it is given counts; wrapping every line
    // at some other width for a hint would double the cost of the card.
    constexpr int kHintWidth = 480;
    if (laidOutWidth_ >= 0) return {laidOutWidth_, laidOutHeight_};
    const QMargins m = insets();
    const int rows = static_cast<int>(lines_.size());
    return {kHintWidth, m.top() + rows * (QFontMetrics(font()).height() + kLineSpacing) + m.bottom()};
}

QSize LogLines::minimumSizeHint() const {
    const QMargins m = insets();
    return {m.left() + kTimeWidth + kTimeGap + 60 + m.right(), 0};
}

void LogLines::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    layOut(width());
    QPainter painter(this);
    painter.setFont(font());
    const QRect area = contentsRect();
    const int textLeft = area.left() + kTimeWidth + kTimeGap;
    const QFontMetrics metrics(font());
    const QRect dirty = event->rect();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const QTextLayout& layout = *layouts_[i];
        const int top = static_cast<int>(layout.position().y());
        if (top > dirty.bottom()) break;
        if (top + layout.boundingRect().height() < dirty.top()) continue;
        // The time sits on the baseline of the message's first row.
        const qreal baseline = top + (layout.lineCount() > 0 ? layout.lineAt(0).ascent() : metrics.ascent());
        painter.setPen(timeColor_.isValid() ? timeColor_ : toneColor({}));
        painter.drawText(QPointF(area.left(), baseline),
                         metrics.elidedText(lines_[i].time, Qt::ElideRight, kTimeWidth));
        painter.setPen(toneColor(lines_[i].tone));
        layout.draw(&painter, QPointF(textLeft, 0));
    }
}

void LogLines::changeEvent(QEvent* event) {
    // The style sheet sets the font after construction; a new font wraps anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        laidOutWidth_ = -1;
        heights_.clear();
        updateGeometry();
    }
    QFrame::changeEvent(event);
}

}  // namespace orv::ui
