/*
 * Builds the program's runtime services and the shell's root widget over them. ProgramResources
 * owns the clocks, the store, speech, controllers and the sound engine. createApplication logs a
 * boot line, opens the store, and wires ShellServices closures to those members. It then hands
 * both the dependencies and the resources to ShellRoot. The vibration hook is bound last because
 * it needs the root widget, which exists only after the resources have moved into it.
 */
#include "ui/application.h"

#include "common/clock.h"
#include "common/random_source.h"
#include "monitor/audio_device.h"
#include "monitor/audio_gestures.h"
#include "monitor/audio_timers.h"
#include "monitor/core/audio_engine.h"
#include "storage/store_factory.h"
#include "ui/display_frame_clock.h"
#include "ui/game_controllers.h"
#include "ui/shell_root.h"
#include "ui/sound_cues.h"
#include "ui/speech_voice.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

#include <filesystem>

namespace orv::ui {

namespace {

// The program's log until the logger with its stored ring exists: Qt's
// logging, warnings and errors shown by default, the rest on request
// (QT_LOGGING_RULES="orv.log.info=true").
Q_LOGGING_CATEGORY(lcLog, "orv.log", QtWarningMsg)

void writeLog(const LogLine& line) {
    // Each line becomes "[category] message context", with the context written as JSON text.
    const QString text = QStringLiteral("[%1] %2 %3")
                             .arg(QString::fromStdString(line.category), QString::fromStdString(line.message),
                                  QString::fromStdString(toJsonText(line.context)));
    // Any level other than error, warn or info goes out as debug. The category's QtWarningMsg
    // threshold hides info and debug unless logging rules enable them.
    if (line.level == "error") {
        qCCritical(lcLog).noquote() << text;
    } else if (line.level == "warn") {
        qCWarning(lcLog).noquote() << text;
    } else if (line.level == "info") {
        qCInfo(lcLog).noquote() << text;
    } else {
        qCDebug(lcLog).noquote() << text;
    }
}

// Members are built in declaration order, so the output, timers, gestures, noise and vibrate hook
// exist before audio is built from them, and audio exists before sound. Reordering them would hand
// unbuilt members to the engine. They are destroyed in reverse order.
struct ProgramResources final : ShellResources {
    SystemClock wall;
    DisplayFrameClock frames;
    std::unique_ptr<storage::KeyValueStore> store;
    SpeechVoice voice;
    GameControllers controllers;

    // Sound: the engine on the default output device, with timers and the
    // window's first gestures; its vibrations go to the shell's hook.
    monitor::QtAudioOutput audioOutput{[](const std::string& line) { writeLog({"debug", "audio", line}); }};
    monitor::QtAudioTimers audioTimers;
    monitor::QtGestureSource gestures;
    StdRandomSource noise;
    std::function<void(const std::vector<int>&)> vibrate;
    monitor::AudioEngine audio{
        {audioOutput, audioTimers, noise, &gestures, [this](const std::vector<int>& pattern) {
             if (vibrate) vibrate(pattern);
         }}};
    SoundCues sound{audio, [this](double volume) { voice.setVolume(volume); }};
};

}  // namespace

QWidget* createApplication(const ApplicationOptions& options) {
    // The resources live on the heap, so `r` and every lambda capturing `&r` stay valid after the
    // unique_ptr itself is moved into ShellRoot.
    auto resources = std::make_unique<ProgramResources>();
    ProgramResources& r = *resources;

    Json bootContext = Json::object();
    bootContext["host"] = true;
    bootContext["userAgent"] =
        "Qt " + std::string(qVersion()) + " " + QGuiApplication::platformName().toStdString();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the default QSize is used, whose width and height are -1, so the
    // viewport is logged as "-1x-1".
    const QSize viewport = screen ? screen->availableSize() : QSize();
    bootContext["viewport"] = std::to_string(viewport.width()) + "x" + std::to_string(viewport.height());
    writeLog({"info", "boot", "启动 v" + options.appVersion.toStdString(), bootContext});

    storage::OpenedStore opened =
        storage::openStore(std::filesystem::path(options.storeFile.toStdU16String()), r.wall);
    // A warning from opening the store is logged, but start-up carries on with whatever store was
    // returned.
    r.store = std::move(opened.store);
    if (opened.warning) writeLog({"warn", "storage", *opened.warning, Json::object()});

    ShellServices services;
    services.log = writeLog;
    services.say = [&r](const std::string& text) { r.voice.say(text); };
    services.pollController = [&r] { return r.controllers.poll(); };
    bindSoundHooks(services, r.sound);

    // Deps holds references to the frame clock, wall clock and store owned by the resources.
    // Passing the resources to ShellRoot keeps them alive as long as the root.
    AppShell::Deps deps{r.frames, r.wall, *r.store, std::move(services)};
    auto* root = new ShellRoot(std::move(deps), std::move(resources));
    // The shell's vibrate service is looked up on every call, so a hook set on the shell later is
    // still used.
    r.vibrate = [root](const std::vector<int>& pattern) {
        if (const auto& vibrate = root->shell().services().vibrate) vibrate(pattern);
    };
    if (options.quitAfterFirstFrame) {
        // qApp is the connection's context object, so the exit runs on the application's thread on
        // the first homePainted.
        QObject::connect(root, &ShellRoot::homePainted, qApp, [] { QCoreApplication::exit(0); });
    }
    return root;
}

}  // namespace orv::ui
