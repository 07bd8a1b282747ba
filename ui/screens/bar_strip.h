#pragma once

#include <QFrame>
#include <QVector>

class QPushButton;
class QVariantAnimation;

namespace orv::ui {

// The row the top bar's items sit in. In one line it scrolls sideways (wheel
// or "⟩"): while more than 8 px of it lie beyond the right edge its right end
// fades out and "⟩" scrolls it 260 px on. Wrapped, it breaks into as many
// rows as it needs and grows to hold them.
class BarStrip : public QFrame {
    Q_OBJECT

  public:
    explicit BarStrip(QWidget* parent);

    void addItem(QWidget* item);
    const QVector<QWidget*>& items() const { return items_; }
    void setWrap(bool wrap);
    bool wraps() const { return wrap_; }
    // Lays the items out again (after one changed its size or visibility).
    void relayout();

    int scrollOffset() const { return offset_; }
    // How far the items reach past the right edge at the current offset.
    int hiddenRight() const;
    QPushButton* moreButton() const { return more_; }
    void scrollBy(int dx);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setOffset(int offset);
    int contentWidth() const;
    int rowHeight() const;
    void placeEnd();

    QVector<QWidget*> items_;
    QWidget* fade_;
    QPushButton* more_;
    QVariantAnimation* glide_;
    bool wrap_ = false;
    int offset_ = 0;
    int wrappedHeight_ = 0;
};

}  // namespace orv::ui
