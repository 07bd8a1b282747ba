/*
 * Drives the boot layer widget through its life: the loading column on show, the failure block
 * once the failure delay runs out, the fade and removal after dismiss, and the reload signal from
 * the failure block's button. The layer takes a callback it asks when the delay ends; in these
 * tests true lets the failure block show and false keeps it hidden. Short BootTimings values make
 * the timers fire within milliseconds.
 */
#include "host/boot_layer.h"
#include "host/busy_ring.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using orv::host::BootLayer;
using orv::host::BootTimings;
using orv::host::BusyRing;

class BootLayerTest : public QObject {
    Q_OBJECT

  private slots:
    void showsTheLoadingColumnAndHidesTheFailureBlock();
    void failureBlockAppearsWhenNothingIsMountedInTime();
    void failureBlockStaysHiddenWhenTheApplicationArrived();
    void defaultWaitIsEightSeconds();
    void dismissFadesOutAndRemovesTheLayer();
    void reloadButtonAsksForAReload();
};

namespace {

// Returns an empty string when no label has that object name, so a missing label fails the
// comparison instead of dereferencing null.
QString labelText(const QWidget& layer, const char* name) {
    const auto* label = layer.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

}  // namespace

void BootLayerTest::showsTheLoadingColumnAndHidesTheFailureBlock() {
    BootLayer layer([] { return true; });
    layer.resize(800, 600);
    layer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layer));
    QCOMPARE(labelText(layer, "bootTitle"), QStringLiteral("正在加载Vitalmark…"));
    QCOMPARE(labelText(layer, "bootHint"), QStringLiteral("全部内容离线可用"));
    QCOMPARE(labelText(layer, "bootFailureText"), QStringLiteral("启动失败：请更新浏览器或重新安装应用"));
    QCOMPARE(layer.reloadButton()->text(), QStringLiteral("重新加载"));
    QVERIFY(!layer.failureShown());
    QVERIFY(!layer.findChild<QLabel*>("bootFailureText")->isVisible());

    auto* ring = layer.findChild<BusyRing*>();
    QVERIFY(ring);
    QVERIFY(ring->isVisible());
    QCOMPARE(ring->size(), QSize(34, 34));
    // The column is centred: the ring sits on the vertical middle line.
    const QPoint ringCentre = ring->mapTo(&layer, ring->rect().center());
    // Within one pixel of the horizontal midpoint, allowing for integer rounding.
    QVERIFY(qAbs(ringCentre.x() - layer.width() / 2) <= 1);
}

void BootLayerTest::failureBlockAppearsWhenNothingIsMountedInTime() {
    BootTimings timings;
    timings.failAfterMs = 30;
    BootLayer layer([] { return true; }, timings);
    layer.show();
    QVERIFY(!layer.failureShown());
    QTRY_VERIFY_WITH_TIMEOUT(layer.failureShown(), 2000);
    QVERIFY(layer.reloadButton()->isVisible());
}

void BootLayerTest::failureBlockStaysHiddenWhenTheApplicationArrived() {
    BootTimings timings;
    timings.failAfterMs = 30;
    int asked = 0;
    BootLayer layer(
        [&asked] {
            ++asked;
            return false;
        },
        timings);
    layer.show();
    // Waits until the callback has been asked once, then requires that its false answer left the
    // failure block hidden.
    QTRY_COMPARE_WITH_TIMEOUT(asked, 1, 2000);
    QVERIFY(!layer.failureShown());
}

void BootLayerTest::defaultWaitIsEightSeconds() {
    const BootTimings timings;
    QCOMPARE(timings.failAfterMs, 8000);
    QCOMPARE(timings.fadeMs, 200);
    QCOMPARE(timings.removeAfterMs, 220);
    BootLayer layer([] { return true; });
    layer.show();
    // One pass of the event loop is far short of the 8 second default, so the failure block must
    // not be up yet.
    QCoreApplication::processEvents();
    QVERIFY(!layer.failureShown());
}

void BootLayerTest::dismissFadesOutAndRemovesTheLayer() {
    BootTimings timings;
    timings.failAfterMs = 30;
    timings.fadeMs = 20;
    timings.removeAfterMs = 40;
    QWidget host;
    // QPointer turns null when the layer is deleted, which is how the test sees its removal; until
    // then the host widget is its parent.
    QPointer<BootLayer> layer = new BootLayer([] { return true; }, timings, &host);
    host.show();
    layer->dismiss();
    QVERIFY(layer->dismissing());
    // Fading starts on the next turn of the event loop, not at once.
    QVERIFY(!layer->graphicsEffect());
    // layer is checked first because it could already be gone when the effect is looked for.
    QTRY_VERIFY_WITH_TIMEOUT(layer && layer->graphicsEffect(), 2000);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(layer->graphicsEffect());
    QVERIFY(effect);
    // The opacity must reach zero unless the layer has already been removed.
    QTRY_VERIFY_WITH_TIMEOUT(layer.isNull() || effect->opacity() == 0.0, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(layer.isNull(), 2000);
}

void BootLayerTest::reloadButtonAsksForAReload() {
    BootTimings timings;
    timings.failAfterMs = 10;
    BootLayer layer([] { return true; }, timings);
    layer.show();
    // The button is clicked only once the failure block that holds it is shown.
    QTRY_VERIFY_WITH_TIMEOUT(layer.failureShown(), 2000);
    QSignalSpy reload(&layer, &BootLayer::reloadRequested);
    QTest::mouseClick(layer.reloadButton(), Qt::LeftButton);
    // One click emits reloadRequested exactly once.
    QCOMPARE(reload.count(), 1);
}

QTEST_MAIN(BootLayerTest)
#include "boot_layer_test.moc"
