#pragma once

#include <QLabel>

namespace orv::ui {

// A one-line label whose text is filled with the gradient the style sheet
// gives as its colour, stretched over the text itself rather than over the
// whole label. A plain colour paints as in any label.
class GradientLabel : public QLabel {
    Q_OBJECT

  public:
    GradientLabel(const QString& text, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orv::ui
