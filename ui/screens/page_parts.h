#pragma once

#include <QMargins>
#include <QString>
#include <QVariant>

#include <string>
#include <string_view>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace orv::ui {

// Small builders shared by the screens.
QLabel* makeHeading(const QString& text, QWidget* parent);
QPushButton* makeButton(const QString& text, const char* objectName, QWidget* parent);
QLabel* makeLabel(const QString& text, const char* objectName, QWidget* parent);
// The menu screens' content never grows wider than this; wider windows centre it.
inline constexpr int kPageMaxWidth = 1180;

// Lays `outer` out as a column at most kPageMaxWidth wide, centred, inside
// `margins`; returns the column's layout.
QVBoxLayout* makeCentredColumn(QWidget* outer, const QMargins& margins);
// A vertical scroll area whose content follows its width; the content widget
// is `content`, which it takes over.
QScrollArea* makeScrollPage(QWidget* content, QWidget* parent);
// Lays `page` out as its scrolling `content` above a fixed bar of actions
// (named `barName` for the style sheet); returns the bar's row for its buttons.
QHBoxLayout* makeActionPage(QWidget* page, QWidget* content, const char* barName);

QString qtext(std::string_view s);
QString qtext(const std::string& s);
inline QString qtext(const char* s) {
    return QString::fromUtf8(s);
}
// A number as the texts write it (no ".0").
QString numberText(double value);
// Run time as "{m}:{ss}".
QString minuteClock(double seconds);
// Local date, and date with time, as the records screen shows them.
QString localDateText(double epochMs, int utcOffsetMinutes);
QString localDateTimeText(double epochMs, int utcOffsetMinutes);

// Sets a property the style sheet selects on, restyling only on a change.
void setStyleMark(QWidget* widget, const char* name, const QVariant& value);

}  // namespace orv::ui
