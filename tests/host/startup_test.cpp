/*
 * Qt Test cases for host start-up. They cover the fixed host config and building the app context
 * on a worker thread with a set stack size. They check that runOnStackThread reports a task that
 * finished, threw, or could not start through StackThreadResult instead of propagating it. They
 * also cover the error buildAppContext raises when an asset is absent, and where applyAppIdentity
 * puts learner data. Each private slot runs on its own under QTEST_MAIN, which also supplies the
 * application object the identity test reads back.
 */
#include "host/app_context.h"
#include "host/app_identity.h"
#include "host/asset_table.h"
#include "host/host_config.h"
#include "host/stack_thread.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <stdexcept>

#ifdef __linux__
#include <pthread.h>
#endif

using orv::host::AssetTable;
using orv::host::kHostConfig;
using orv::host::StackThreadResult;

class HostStartupTest : public QObject {
    Q_OBJECT

  private slots:
    void configMatchesTheBuildVersion();
    void contextIsBuiltOnAThreadWithAnEightMebibyteStack();
    void contextFailureIsReportedNotThrown();
    void threadThatCannotStartIsReported();
    void missingAssetsFailTheContext();
    void learnerDataLivesInTheOrvFolder();
};

void HostStartupTest::configMatchesTheBuildVersion() {
    // version is a string_view with no promised terminator, so it is converted with an explicit
    // size; ORV_PROJECT_VERSION is supplied by the build.
    QCOMPARE(QString::fromUtf8(kHostConfig.version.data(), kHostConfig.version.size()),
             QStringLiteral(ORV_PROJECT_VERSION));
    QCOMPARE(kHostConfig.productName, std::string_view("Vitalmark"));
    QCOMPARE(kHostConfig.identifier, std::string_view("app.orv.simulator"));
    QCOMPARE(kHostConfig.executableName, std::string_view("orv"));
    QCOMPARE(kHostConfig.window.label, std::string_view("main"));
    QVERIFY(kHostConfig.window.resizable);
}

void HostStartupTest::contextIsBuiltOnAThreadWithAnEightMebibyteStack() {
    // 8 MiB is 8 × 1024 × 1024 = 8388608 bytes.
    QCOMPARE(orv::host::kContextStackBytes, std::size_t{8388608});
    orv::host::AppContext context;
    QThread* worker = nullptr;
    std::size_t stackBytes = 0;
    // The lambda writes worker, stackBytes and context by reference; reading them afterwards
    // relies on runOnStackThread returning only after the task ends, which the finished status
    // confirms.
    const StackThreadResult result = orv::host::runOnStackThread(orv::host::kContextStackBytes, [&] {
        worker = QThread::currentThread();
#ifdef __linux__
        pthread_attr_t attr;
        // pthread_getattr_np is a glibc extension, hence the Linux guard; if it fails stackBytes
        // stays 0 and the size comparison below fails.
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            pthread_attr_getstacksize(&attr, &stackBytes);
            pthread_attr_destroy(&attr);
        }
#endif
        context = orv::host::buildAppContext(kHostConfig, AssetTable::builtIn());
    });
    QCOMPARE(result.status, StackThreadResult::Status::finished);
    QVERIFY(worker != nullptr);
    // The task must have run on a thread other than the test's own.
    QVERIFY(worker != QThread::currentThread());
#ifdef __linux__
    QCOMPARE(stackBytes, orv::host::kContextStackBytes);
#endif
    // The context keeps a pointer to the config, so it is compared by address, not by value.
    QCOMPARE(context.config, &kHostConfig);
    QVERIFY(context.styleSheet.find("QMainWindow#main") != std::string::npos);
    QVERIFY(context.iconSvg.find("<svg") != std::string::npos);
}

void HostStartupTest::contextFailureIsReportedNotThrown() {
    // The task's exception must not escape; its what() text comes back in result.message.
    const StackThreadResult result = orv::host::runOnStackThread(
        orv::host::kContextStackBytes, [] { throw std::runtime_error("asset /x is missing or damaged"); });
    QCOMPARE(result.status, StackThreadResult::Status::threw);
    QCOMPARE(result.message, std::string("asset /x is missing or damaged"));
}

void HostStartupTest::threadThatCannotStartIsReported() {
#ifdef __linux__
    bool ran = false;
    // No system accepts a one-byte stack.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("QThread::start.*"));
    // With a stack that small the thread never starts, so the lambda must not run and ran stays
    // false.
    const StackThreadResult result = orv::host::runOnStackThread(1, [&ran] { ran = true; });
    QCOMPARE(result.status, StackThreadResult::Status::couldNotStart);
    QVERIFY(!ran);
#else
    QSKIP("stack limits differ by system");
#endif
}

void HostStartupTest::missingAssetsFailTheContext() {
    // An empty table makes buildAppContext throw on the style sheet, the asset named in the
    // expected message.
    const AssetTable empty({});
    try {
        orv::host::buildAppContext(kHostConfig, empty);
        QFAIL("a table without the style sheet must not give a context");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("asset /style/app.qss is missing or damaged"));
    }
}

void HostStartupTest::learnerDataLivesInTheOrvFolder() {
#if defined(__linux__)
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // A fresh temporary XDG_DATA_HOME makes the expected folder predictable: that directory plus
    // the executable name orv, which applyAppIdentity also sets as the application name.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    orv::host::applyAppIdentity(kHostConfig);
    QCOMPARE(orv::host::learnerDataFolder(), home.path() + "/orv");
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("orv"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Vitalmark"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("app.orv.simulator"));
#else
    QSKIP("folder layout differs by system");
#endif
}

QTEST_MAIN(HostStartupTest)
#include "startup_test.moc"
