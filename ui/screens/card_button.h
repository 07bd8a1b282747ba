#pragma once

#include <QPushButton>
#include <QStringList>
#include <QVector>

class QLabel;

namespace orv::ui {

// A button whose face is a short column (or row) of texts, each its own label so that
// the style sheet can size and colour them apart (a title over a note, an
// icon over a name). The labels take no clicks; the button keeps them.
class CardButton : public QPushButton {
    Q_OBJECT

  public:
    struct Line {
        QString text;
        const char* objectName;
    };
    // `padding` is the room around the texts inside the button's border.
    CardButton(const QVector<Line>& lines, const char* objectName, QWidget* parent,
               QMargins padding = QMargins(14, 10, 14, 10), Qt::Orientation orientation = Qt::Vertical);

    QLabel* line(int index) const { return lines_.value(index); }
    // Updates one line's text and the button's accessible name.
    void setLineText(int index, const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  private:
    void renameForAssistiveTech();

    QVector<QLabel*> lines_;
};

}  // namespace orv::ui
