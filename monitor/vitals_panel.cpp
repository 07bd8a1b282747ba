/*
 * Builds the vital-signs column: a painted head whose title is the widget's accessible name,
 * followed by up to two warning chips, and below it a scroll area holding one tile per vital sign.
 * setReadings hands each reading to its tile, shows or hides the chips and re-places them only
 * when their visibility or text changed, while setValuePx and setPulsePhase pass their value on to
 * every tile. Placement is done by hand in placeChildren, which runs on resize, on font change and
 * after chip changes, and it depends on headHeight, which follows the title font.
 */
#include "monitor/vitals_panel.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include "monitor/monitor_palette.h"
#include "monitor/panel_frame.h"
#include "monitor/vital_tile.h"
#include "monitor/warning_chip.h"

namespace orv::monitor {

namespace {
// Spacing between tiles, the inset of the scroll area on every side (also its gap below the head),
// and the horizontal gap between visible chips.
constexpr int kTileGap = 4;
constexpr int kBodyPad = 5;
constexpr double kChipGap = 6;
}  // namespace

VitalsPanel::VitalsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("vitalsPanel"));
    setAccessibleName(QStringLiteral("生命体征"));
    // Rebuilt from the widget font in changeEvent, so a font change also resizes the head.
    titleFont_ = pixelFont(*this, 12.5, QFont::Bold);

    // Starts hidden with fixed text; setReadings only toggles its visibility.
    coChip_ =
        new WarningChip(QColor(255, 176, 32, 128), QColor(0xff, 0xd0, 0x8a),
                        QStringLiteral("一氧化碳中毒：脉搏血氧仪读数假性正常，组织仍然缺氧（看血气）"), this);
    coChip_->setObjectName(QStringLiteral("coChip"));
    coChip_->setText(QStringLiteral("CO 假性正常"));
    coChip_->hide();
    // Has no text until setReadings supplies one, because the reading itself is the chip's text.
    apneaChip_ = new WarningChip(QColor(255, 77, 94, 128), QColor(0xff, 0xb3, 0xbb),
                                 QStringLiteral("肌松未消退：无自主呼吸，必须球囊通气或已插管"), this);
    apneaChip_->setObjectName(QStringLiteral("apneaChip"));
    apneaChip_->hide();

    // Horizontal scrolling is off and widgetResizable is on, so the column always takes the
    // viewport width and tiles only scroll vertically.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setAutoFillBackground(false);
    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kTileGap);
    for (std::size_t i = 0; i < kVitalCount; ++i) {
        tiles_[i] = new VitalTile(kVitalTiles[i], column);
        // Stretch 1 on every tile splits spare height equally among them.
        layout->addWidget(tiles_[i], 1);
        // Signal-to-signal connection: the tile's term key reaches the panel's listeners
        // unchanged.
        connect(tiles_[i], &VitalTile::termRequested, this, &VitalsPanel::termRequested);
    }
    scroll_->setWidget(column);
    // setWidget() turns background filling on; the panel paints the background.
    column->setAutoFillBackground(false);
}

double VitalsPanel::headHeight() const {
    // Rounded up to whole pixels so the int casts in placeChildren never cut into the head; a 15.2
    // px line with 6 px padding each side gives ceil(27.2) = 28.
    return std::ceil(QFontMetricsF(titleFont_).height() + 2 * kHeadPadY);
}

void VitalsPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        titleFont_ = pixelFont(*this, 12.5, QFont::Bold);
        placeChildren();
        update();
    }
}

void VitalsPanel::placeChildren() {
    const double headH = headHeight();
    // Chips follow the title text 8 px after its advance; a hidden chip is skipped and takes no
    // room, so the apnoea chip moves left when the carbon monoxide chip is hidden.
    double x = kHeadPadX + QFontMetricsF(titleFont_).horizontalAdvance(accessibleName()) + 8;
    for (WarningChip* chip : {coChip_, apneaChip_}) {
        if (chip->isHidden()) continue;
        const QSize size = chip->sizeHint();
        // Centred vertically in the head: a 28 px head and a 14 px chip put the chip at y = 7.
        chip->setGeometry(static_cast<int>(x), static_cast<int>((headH - size.height()) / 2), size.width(),
                          size.height());
        x += size.width() + kChipGap;
    }
    // With a 28 px head the scroll area starts at y = 33 and keeps kBodyPad free on the left,
    // right and bottom.
    const int top = static_cast<int>(headH) + kBodyPad;
    scroll_->setGeometry(kBodyPad, top, width() - 2 * kBodyPad, height() - top - kBodyPad);
}

void VitalsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void VitalsPanel::setReadings(const MonitorReadings& readings) {
    for (std::size_t i = 0; i < kVitalCount; ++i)
        tiles_[i]->setReading(readings.tiles[i]);
    // Read before setVisible: isHidden() equals the new flag exactly when the visibility is about
    // to flip.
    bool chipsMoved = coChip_->isHidden() == readings.coChip;
    coChip_->setVisible(readings.coChip);
    const bool apnea = !readings.apneaChip.isEmpty();
    // A text change also counts, because the chip's width in sizeHint follows its text.
    chipsMoved = chipsMoved || apneaChip_->isHidden() == apnea || apneaChip_->text() != readings.apneaChip;
    if (apnea) apneaChip_->setText(readings.apneaChip);
    apneaChip_->setVisible(apnea);
    if (chipsMoved) placeChildren();
    // Assigned only when it differs, so an unchanged reading leaves the accessible description
    // alone.
    if (accessibleDescription() != readings.vitalsDescription)
        setAccessibleDescription(readings.vitalsDescription);
}

void VitalsPanel::setValuePx(double px) {
    for (VitalTile* tile : tiles_)
        tile->setValuePx(px);
}

void VitalsPanel::setPulsePhase(double phase) {
    for (VitalTile* tile : tiles_)
        tile->setPulsePhase(phase);
}

void VitalsPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The panel paints its own background, since the scroll area and column were told not to fill
    // theirs; then the title and the rule under the head.
    paintPanel(p, rect());
    const double headH = headHeight();
    p.setFont(titleFont_);
    p.setPen(palette::kText);
    p.drawText(QRectF(kHeadPadX, 0, width() - 2 * kHeadPadX, headH), Qt::AlignLeft | Qt::AlignVCenter,
               accessibleName());
    paintHeadRule(p, rect(), headH);
}

}  // namespace orv::monitor
