/*
 * Checks the main window: its title, size limits and frame flags, the boot layer over the empty
 * application area, mounting a widget that removes the boot layer or replaces an earlier widget,
 * the failure block when nothing is mounted, and that closing the window ends the event loop with
 * status zero. initTestCase runs once before the other tests and builds the style sheet and icon
 * they all share.
 */
#include "host/main_window.h"
#include "host/app_context.h"
#include "host/asset_table.h"
#include "host/host_config.h"
#include "host/window_icon.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

using orv::host::AppContext;
using orv::host::AssetTable;
using orv::host::BootTimings;
using orv::host::kHostConfig;
using orv::host::MainWindow;

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void windowHasItsTitleSizeAndLimits();
    void applicationAreaIsAnEmptyDarkPageUnderTheBootLayer();
    void mountingTheApplicationRemovesTheBootLayer();
    void failureBlockShowsWhenNothingIsMounted();
    void closingTheWindowEndsTheProgramWithStatusZero();

  private:
    // Holds the style sheet and icon SVG that initTestCase reads from the built-in assets.
    AppContext context_;
    QIcon icon_;
};

void MainWindowTest::initTestCase() {
    context_ = orv::host::buildAppContext(kHostConfig, AssetTable::builtIn());
    // Applying the style sheet to the whole application lets the colour checks below see the
    // styled page.
    qApp->setStyleSheet(QString::fromStdString(context_.styleSheet));
    icon_ = orv::host::iconFromSvg(QByteArray::fromStdString(context_.iconSvg));
    // A null icon would mean the SVG could not be turned into an icon, and the window icon checks
    // would fail.
    QVERIFY(!icon_.isNull());
}

void MainWindowTest::windowHasItsTitleSizeAndLimits() {
    MainWindow window(kHostConfig, icon_);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.objectName(), QStringLiteral("main"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Vitalmark Vitalmark"));
    QCOMPARE(window.size(), QSize(1440, 900));
    QCOMPARE(window.minimumSize(), QSize(1024, 640));
    QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(!window.windowIcon().isNull());
    QVERIFY(!window.windowIcon().availableSizes().isEmpty());

    const Qt::WindowFlags flags = window.windowHandle()->flags();
    QVERIFY(!(flags & Qt::FramelessWindowHint));
    QVERIFY(!(flags & Qt::WindowStaysOnTopHint));
    QVERIFY(!window.isFullScreen());
    QVERIFY(!window.isMaximized());

    // The window cannot be made smaller than its minimum.
    window.resize(600, 400);
    QCOMPARE(window.size(), QSize(1024, 640));
}

void MainWindowTest::applicationAreaIsAnEmptyDarkPageUnderTheBootLayer() {
    MainWindow window(kHostConfig, icon_);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.application() == nullptr);
    QVERIFY(window.applicationArea()->findChildren<QWidget*>().isEmpty());
    QVERIFY(window.bootLayer());
    QVERIFY(window.bootLayer()->isVisible());
    // The boot layer must cover the application area exactly, no more and no less.
    QCOMPARE(window.bootLayer()->geometry(), window.applicationArea()->geometry());

    // Both the boot layer and the bare application area paint the page colour.
    const QColor page(0x05, 0x08, 0x0d);
    const QImage withBoot = window.grab().toImage();
    QCOMPARE(withBoot.pixelColor(5, 5), page);
    window.bootLayer()->hide();
    const QImage bare = window.applicationArea()->grab().toImage();
    // Centre and near the bottom-right corner, so the whole area is painted, not only part of it.
    QCOMPARE(bare.pixelColor(bare.width() / 2, bare.height() / 2), page);
    QCOMPARE(bare.pixelColor(bare.width() - 2, bare.height() - 2), page);
}

void MainWindowTest::mountingTheApplicationRemovesTheBootLayer() {
    BootTimings timings;
    timings.failAfterMs = 30;
    timings.fadeMs = 20;
    timings.removeAfterMs = 40;
    MainWindow window(kHostConfig, icon_, timings);
    window.show();
    QPointer<QWidget> boot = window.bootLayer();

    auto* app = new QLabel(QStringLiteral("app"));
    // Mounting parents the widget to the application area, sizes it to fill the area and starts
    // removing the boot layer.
    window.mountApplication(app);
    QCOMPARE(window.application(), app);
    QCOMPARE(app->parentWidget(), window.applicationArea());
    // The short timings let the fade and removal finish within the timeout; boot turns null once
    // the layer is deleted.
    QTRY_VERIFY_WITH_TIMEOUT(boot.isNull(), 2000);
    QVERIFY(window.bootLayer() == nullptr);
    QVERIFY(app->isVisible());
    QCOMPARE(app->geometry(), window.applicationArea()->rect());

    // A second mount replaces the first.
    QPointer<QLabel> first = app;
    auto* second = new QLabel(QStringLiteral("again"));
    window.mountApplication(second);
    // The replaced widget must be deleted, not merely hidden or kept as a child.
    QVERIFY(first.isNull());
    QCOMPARE(window.application(), second);
}

void MainWindowTest::failureBlockShowsWhenNothingIsMounted() {
    BootTimings timings;
    timings.failAfterMs = 30;
    MainWindow window(kHostConfig, icon_, timings);
    window.show();
    QVERIFY(!window.bootLayer()->failureShown());
    // With nothing mounted, the window's boot layer shows the failure block after the 30 ms delay.
    QTRY_VERIFY_WITH_TIMEOUT(window.bootLayer()->failureShown(), 2000);
}

void MainWindowTest::closingTheWindowEndsTheProgramWithStatusZero() {
    MainWindow window(kHostConfig, icon_);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The zero-delay close runs only once exec below has started the event loop.
    QTimer::singleShot(0, &window, &QWidget::close);
    // Should the close not end the loop, this ends it with a telling status.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });
    // Status 3 would mean the fallback timer ended the loop; 0 means closing the window did.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
