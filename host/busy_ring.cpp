/*
 * Paints the boot ring by hand. A looping QVariantAnimation sweeps from 0 to 360 each second, and
 * each value is stored in angle_ and triggers a repaint. paintEvent rotates the painter about the
 * centre by that angle. The animation starts on show and stops on hide, so a hidden ring causes no
 * repaints.
 */
#include "host/busy_ring.h"

#include <QPainter>
#include <QVariantAnimation>

namespace orv::host {

namespace {

constexpr int kDiameter = 34;
constexpr qreal kBorder = 3;
const QColor kTrack(77, 195, 255, 51);  // rgba(77,195,255,.2)
const QColor kHead(0x4d, 0xc3, 0xff);

}  // namespace

BusyRing::BusyRing(QWidget* parent) : QWidget(parent), spin_(new QVariantAnimation(this)) {
    setObjectName("bootRing");
    setFixedSize(kDiameter, kDiameter);
    setAttribute(Qt::WA_TranslucentBackground);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(1000);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        angle_ = v.toReal();
        update();
    });
}

QSize BusyRing::sizeHint() const {
    return {kDiameter, kDiameter};
}

void BusyRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(angle_);
    // A radius of 15.5 with a 3 px pen centred on it puts the stroke's outer edge at 17, just
    // inside the 34 px widget.
    const qreal r = (kDiameter - kBorder) / 2.0;
    const QRectF circle(-r, -r, 2 * r, 2 * r);
    p.setPen(QPen(kTrack, kBorder));
    p.drawEllipse(circle);
    // The bright quarter centred on the top, as a coloured top border of a
    // round box looks.
    p.setPen(QPen(kHead, kBorder, Qt::SolidLine, Qt::FlatCap));
    // Qt arc angles are in sixteenths of a degree: this starts at 45° and spans 90°
    // counter-clockwise, ending at 135°.
    p.drawArc(circle, 45 * 16, 90 * 16);
}

void BusyRing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    spin_->start();
}

void BusyRing::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    spin_->stop();
}

}  // namespace orv::host
