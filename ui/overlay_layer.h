#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

namespace orv::ui {

class AppShell;

// Builds the card of one overlay; the layer owns it until the overlay closes.
using OverlayFactory = std::function<QWidget*(AppShell& shell, QWidget* parent)>;

// The overlay layer inside the main window: while an overlay is open it
// covers the whole shell with a dimmed backdrop and shows that overlay's card
// in the middle. The card is modal: focus moves into it on opening, Tab and
// Shift+Tab wrap around inside it, clicks on the backdrop close it (clicks on
// the card do not), and focus returns to where it was when it closes.
class OverlayLayer : public QWidget {
    Q_OBJECT

  public:
    OverlayLayer(AppShell& shell, std::map<std::string, OverlayFactory> factories, QWidget* parent);

    // The card of the open overlay, or null.
    QWidget* card() const { return card_; }
    // Replaces the card builder of one overlay.
    void setFactory(const std::string& key, OverlayFactory factory);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void showOverlay(const QString& key);
    void placeCard();
    QList<QWidget*> focusableInCard() const;

    AppShell& shell_;
    std::map<std::string, OverlayFactory> factories_;
    QPointer<QWidget> card_;
    QPointer<QWidget> focusBefore_;
};

}  // namespace orv::ui
