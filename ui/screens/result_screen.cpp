/*
 * Shows the result card centred over a still image of the screen that came before, under a dim
 * layer. entered grabs the previous page, rebuilds the card and places it. A resize or the card's
 * contentResized places it again. placeCard gives the card its preferred height, capped by the
 * screen's height, and paintEvent draws the grabbed image.
 */
#include "ui/screens/result_screen.h"

#include "ui/app_shell.h"
#include "ui/screens/result_card.h"
#include "ui/screens/skip_link.h"

#include <QPainter>

#include <algorithm>

namespace orv::ui {

namespace {

constexpr int kCardMaxWidth = 680;
constexpr double kCardWidthShare = 0.92;
constexpr double kCardHeightShare = 0.88;
// The post-resuscitation panel's share of the window height.
constexpr double kPanelHeightShare = 0.34;

}  // namespace

ResultScreen::ResultScreen(AppShell& shell, QWidget* parent) : ScreenPage(shell, parent) {
    setObjectName("resultScreen");
    auto* skip = new SkipLink(this);
    dim_ = new QWidget(this);
    dim_->setObjectName("resultDim");
    dim_->setAttribute(Qt::WA_StyledBackground);
    card_ = new ResultCard(shell_, dim_);
    skip->setTarget(card_);
    skip->raise();
    connect(card_, &ResultCard::contentResized, this, &ResultScreen::placeCard);
}

void ResultScreen::entered(QWidget* previous) {
    // The grab comes before the rebuild, so it holds the previous page as it was last laid out.
    frozen_ = previous ? previous->grab() : QPixmap();
    card_->rebuild();
    placeCard();
    update();
}

void ResultScreen::resizeEvent(QResizeEvent* event) {
    ScreenPage::resizeEvent(event);
    placeCard();
}

void ResultScreen::placeCard() {
    dim_->setGeometry(rect());
    // The panel cap follows the window's height, not this screen's height.
    card_->setPanelCap(static_cast<int>(window()->height() * kPanelHeightShare));
    const int w = std::min(kCardMaxWidth, static_cast<int>(width() * kCardWidthShare));
    const int maxH = static_cast<int>(height() * kCardHeightShare);
    // For example, a 1000×800 screen gives w = min(680, 920) = 680 and a cap of 704. Taller
    // content scrolls inside the card.
    const int h = std::min(maxH, card_->preferredHeight(w));
    card_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

void ResultScreen::paintEvent(QPaintEvent*) {
    // With no image (null previous), only the styled background shows.
    if (frozen_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(rect(), frozen_);
}

}  // namespace orv::ui
