#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QTextLayout;

namespace orv::ui {

// The run's last log entries at the foot of the result card: each entry's
// time in a narrow column and its message wrapped beside it, coloured by its
// kind. Painted as one widget: forty rows of labels cost more to build and
// lay out than all the rest of the card. The colours come from the style
// sheet (qproperty-*), the font from the widget.
class LogLines : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QColor timeColor MEMBER timeColor_)
    Q_PROPERTY(QColor textColor MEMBER textColor_)
    Q_PROPERTY(QColor okColor MEMBER okColor_)
    Q_PROPERTY(QColor warnColor MEMBER warnColor_)
    Q_PROPERTY(QColor dangerColor MEMBER dangerColor_)

  public:
    struct Line {
        QString time;
        QString text;
        QString tone;  // the entry's kind: "info", "ok", "warn" or "danger"
    };

    LogLines(std::vector<Line> lines, QWidget* parent);
    ~LogLines() override;

    const std::vector<Line>& lines() const { return lines_; }
    // The colour a line of that kind is painted in.
    QColor toneColor(const QString& tone) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Wraps every message for a widget `width` wide, once per width.
    void layOut(int width) const;
    QMargins insets() const;

    std::vector<Line> lines_;
    // Unset colours fall back to the text colour, and that to the palette's.
    QColor timeColor_;
    QColor textColor_;
    QColor okColor_;
    QColor warnColor_;
    QColor dangerColor_;
    mutable int laidOutWidth_ = -1;
    mutable int laidOutHeight_ = 0;
    mutable std::vector<std::unique_ptr<QTextLayout>> layouts_;
    mutable std::map<int, int> heights_;  // height by width
};

}  // namespace orv::ui
