#include "ui/screens/card_button.h"

#include <QBoxLayout>
#include <QLabel>

namespace orv::ui {

CardButton::CardButton(const QVector<Line>& lines, const char* objectName, QWidget* parent, QMargins padding,
                       Qt::Orientation orientation)
    : QPushButton(parent) {
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    auto* column =
        new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    column->setContentsMargins(padding);
    column->setSpacing(orientation == Qt::Vertical ? 2 : 5);
    for (const Line& l : lines) {
        auto* label = new QLabel(l.text, this);
        label->setObjectName(l.objectName);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setWordWrap(orientation == Qt::Vertical);
        column->addWidget(label);
        lines_.append(label);
    }
    // Taller than its texts (a tile in a row of taller ones): the texts stay at the top.
    if (orientation == Qt::Vertical) column->addStretch(1);
    renameForAssistiveTech();
}

void CardButton::setLineText(int index, const QString& text) {
    QLabel* label = lines_.value(index);
    if (!label || label->text() == text) return;
    label->setText(text);
    label->setVisible(!text.isEmpty());
    renameForAssistiveTech();
    updateGeometry();
}

void CardButton::renameForAssistiveTech() {
    QStringList parts;
    for (const QLabel* label : lines_)
        if (!label->text().isEmpty()) parts << label->text();
    setAccessibleName(parts.join(QLatin1Char(' ')));
}

QSize CardButton::sizeHint() const {
    // The face is the layout's; the padding of the style sheet comes around it.
    return layout()->sizeHint();
}

QSize CardButton::minimumSizeHint() const {
    return layout()->minimumSize();
}

}  // namespace orv::ui
