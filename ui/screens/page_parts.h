#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace orv::ui {

// Small builders shared by the screens: a heading line and a named button.
QLabel* makeHeading(const QString& text, QWidget* parent);
QPushButton* makeButton(const QString& text, const char* objectName, QWidget* parent);

}  // namespace orv::ui
