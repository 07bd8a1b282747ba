/*
 * Builds the loading cover as a column holding the busy ring, two centred labels and a hidden
 * failure block, and starts a one-shot timer. When the timer fires, the failure block appears only
 * if dismiss has not been called and the predicate reports the application area empty. dismiss
 * stops the timer and defers startFade. startFade fades the layer to zero opacity and schedules
 * its deletion. The reload button only re-emits reloadRequested.
 */
#include "host/boot_layer.h"

#include "host/busy_ring.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orv::host {

namespace {

QLabel* centredLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// reload_ is parented to failure_, which works because failure_ is declared, and so constructed,
// before it.
BootLayer::BootLayer(std::function<bool()> applicationAreaEmpty, BootTimings timings, QWidget* parent)
    : QWidget(parent),
      applicationAreaEmpty_(std::move(applicationAreaEmpty)),
      timings_(timings),
      failure_(new QWidget(this)),
      reload_(new QPushButton(QStringLiteral("重新加载"), failure_)),
      failTimer_(new QTimer(this)) {
    setObjectName("bootLayer");
    // A plain QWidget subclass needs this for a style sheet background to be painted.
    setAttribute(Qt::WA_StyledBackground);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(14);
    column->addStretch(1);
    column->addWidget(new BusyRing(this), 0, Qt::AlignHCenter);
    column->addWidget(centredLabel(QStringLiteral("正在加载Vitalmark…"), "bootTitle", this));
    column->addWidget(centredLabel(QStringLiteral("全部内容离线可用"), "bootHint", this));

    failure_->setObjectName("bootFailure");
    auto* failureColumn = new QVBoxLayout(failure_);
    failureColumn->setContentsMargins(0, 4, 0, 0);
    failureColumn->setSpacing(10);
    failureColumn->addWidget(
        centredLabel(QStringLiteral("启动失败：请更新浏览器或重新安装应用"), "bootFailureText", failure_));
    reload_->setObjectName("bootReload");
    reload_->setCursor(Qt::PointingHandCursor);
    failureColumn->addWidget(reload_, 0, Qt::AlignHCenter);
    failure_->hide();
    column->addWidget(failure_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    connect(reload_, &QPushButton::clicked, this, &BootLayer::reloadRequested);

    failTimer_->setSingleShot(true);
    failTimer_->setInterval(timings_.failAfterMs);
    connect(failTimer_, &QTimer::timeout, this, &BootLayer::checkStarted);
    // The countdown starts at construction, not when the layer is first shown.
    failTimer_->start();
}

bool BootLayer::failureShown() const {
    return !failure_->isHidden();
}

void BootLayer::checkStarted() {
    // An empty predicate never shows the failure block.
    if (!dismissing_ && applicationAreaEmpty_ && applicationAreaEmpty_()) failure_->show();
}

void BootLayer::dismiss() {
    if (dismissing_) return;
    dismissing_ = true;
    // Stopping the timer keeps the failure block from appearing after the application is in place.
    failTimer_->stop();
    QTimer::singleShot(0, this, &BootLayer::startFade);
}

void BootLayer::startFade() {
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(1.0);
    setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(timings_.fadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    // With the defaults, removal at 220 ms comes after the 200 ms fade ends; the animation is a
    // child of the layer, so it is deleted along with it either way.
    QTimer::singleShot(timings_.removeAfterMs, this, &QObject::deleteLater);
}

}  // namespace orv::host
