/*
 * Provides the small widget builders and text formatters the screens share. makeCentredColumn and
 * makeScrollPage combine in makeActionPage, which stacks a scrolling content area over a fixed bar
 * whose buttons sit in a centred column of their own. The formatters turn UTF-8 strings, numbers,
 * run seconds and epoch milliseconds with a UTC offset into display text. setStyleMark restyles a
 * widget when a property the style sheet selects on changes.
 */
#include "ui/screens/page_parts.h"

#include "common/clock.h"
#include "common/number_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace orv::ui {

namespace {

// Pads with zeros to two digits: 5 becomes "05", while 123 stays "123".
QString twoDigits(long long v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

}  // namespace

QLabel* makeHeading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName("screenHeading");
    return label;
}

QPushButton* makeButton(const QString& text, const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* makeLabel(const QString& text, const char* objectName, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // A null name leaves the object name unset, for labels the style sheet does not need to find.
    if (objectName) label->setObjectName(objectName);
    return label;
}

QVBoxLayout* makeCentredColumn(QWidget* outer, const QMargins& margins) {
    auto* row = new QHBoxLayout(outer);
    row->setContentsMargins(margins);
    row->setSpacing(0);
    auto* column = new QWidget(outer);
    column->setObjectName("pageColumn");
    column->setMaximumWidth(kPageMaxWidth);
    // The column takes the width up to its maximum, the sides the rest.
    row->addStretch(1);
    // With weights 1, 100, 1 the column takes nearly all spare width until it reaches its maximum;
    // after that the side stretches split the rest equally and centre it.
    row->addWidget(column, 100);
    row->addStretch(1);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    return stack;
}

QScrollArea* makeScrollPage(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setObjectName("pageScroll");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Content that already has a name keeps it; only unnamed content becomes "pageContent".
    content->setObjectName(content->objectName().isEmpty() ? QStringLiteral("pageContent")
                                                           : content->objectName());
    // Lets the style sheet's background rule apply to a plain QWidget content.
    content->setAttribute(Qt::WA_StyledBackground);
    area->setWidget(content);
    // The page's own background shows through (and the page gets painted):
    // neither the viewport nor the content paints over it.
    content->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

QHBoxLayout* makeActionPage(QWidget* page, QWidget* content, const char* barName) {
    auto* bar = new QWidget(page);
    bar->setObjectName(barName);
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    // The bar's row sits in a centred column, so its buttons line up with the page content above.
    makeCentredColumn(bar, QMargins(32, 12, 32, 16))->addLayout(row);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the scroll area takes spare height; the bar keeps its own height.
    layout->addWidget(makeScrollPage(content, page), 1);
    layout->addWidget(bar);
    return row;
}

QString qtext(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString qtext(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString numberText(double value) {
    return QString::fromStdString(jsNumber(value));
}

QString minuteClock(double seconds) {
    // Negative seconds clamp to 0 and fractions are dropped: 125.9 gives "2:05", and -3 gives
    // "0:00".
    const long long whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(twoDigits(whole % 60));
}

QString localDateText(double epochMs, int utcOffsetMinutes) {
    const double local = epochMs + utcOffsetMinutes * 60000.0;
    // floor keeps times before the epoch on the right day: -1 ms local is day -1, not day 0.
    const LocalDate d = LocalDate::fromDayNumber(static_cast<std::int64_t>(std::floor(local / 86400000.0)));
    return QStringLiteral("%1/%2/%3").arg(d.year).arg(d.month).arg(d.day);
}

QString localDateTimeText(double epochMs, int utcOffsetMinutes) {
    const double local = epochMs + utcOffsetMinutes * 60000.0;
    // The remainder after flooring stays in [0, 86400000) even for negative times; 45296000 ms
    // into the day gives secs 45296, shown as 12:34:56.
    const double dayMs = local - std::floor(local / 86400000.0) * 86400000.0;
    const long long secs = static_cast<long long>(std::floor(dayMs / 1000));
    return localDateText(epochMs, utcOffsetMinutes) + QStringLiteral(" %1:%2:%3")
                                                          .arg(twoDigits(secs / 3600))
                                                          .arg(twoDigits(secs / 60 % 60))
                                                          .arg(twoDigits(secs % 60));
}

void setStyleMark(QWidget* widget, const char* name, const QVariant& value) {
    // An unchanged value skips the unpolish and polish pair, which would restyle the widget for
    // nothing; on a change, that pair makes the style sheet read the property again.
    if (widget->property(name) == value) return;
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

}  // namespace orv::ui
