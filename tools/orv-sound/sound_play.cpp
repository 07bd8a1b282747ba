/*
 * Plays a checked sound script in real time. A private Qt event loop drives the audio engine on
 * the default output device. A pump function runs each call once the wall clock reaches its time,
 * and a one-shot timer ends the loop at the script's length. Vibrations the engine asks for are
 * stamped with elapsed wall time.
 */
#include "tools/orv-sound/sound_play.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "common/random_source.h"
#include "monitor/audio_device.h"
#include "monitor/audio_timers.h"

namespace orv::sound {

namespace {

Q_LOGGING_CATEGORY(lcSound, "orv.sound", QtWarningMsg)

}  // namespace

Json playSoundScript(const SoundScript& script) {
    int argc = 1;
    char name[] = "orv-sound";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    QElapsedTimer clock;
    std::vector<VibrationAt> vibrations;
    const auto elapsed = [&clock] { return static_cast<double>(clock.nsecsElapsed()) / 1e9; };
    monitor::QtAudioOutput output(
        [](const std::string& line) { qCDebug(lcSound).noquote() << line.c_str(); });
    monitor::QtAudioTimers timers;
    StdRandomSource random;
    monitor::AudioEngine engine({output, timers, random, nullptr,
                                 [&](const std::vector<int>& pattern) {
                                     vibrations.push_back({elapsed(), pattern});
                                 },
                                 script.sampleRate});
    monitor::ChargeHandle charge;

    std::size_t next = 0;
    // Runs every call now due, skipping calls at or after the script's length, then schedules
    // itself for the next call. Calls made late by timer slack still run in script order.
    std::function<void()> pump = [&] {
        const double now = elapsed();
        while (next < script.calls.size() && script.calls[next].at < script.seconds &&
               script.calls[next].at <= now) {
            script.calls[next].run(engine, charge);
            ++next;
        }
        if (next < script.calls.size() && script.calls[next].at < script.seconds) {
            const double waitMs = std::max(0.0, (script.calls[next].at - elapsed()) * 1000);
            QTimer::singleShot(static_cast<int>(std::ceil(waitMs)), Qt::PreciseTimer, &app, pump);
        }
    };
    clock.start();
    // The first pump runs as soon as the loop starts, so calls at 0 fire at once.
    QTimer::singleShot(0, Qt::PreciseTimer, &app, pump);
    // The quit timer starts right after clock.start, so the loop ends close to the script's length
    // on the same clock.
    QTimer::singleShot(static_cast<int>(std::ceil(script.seconds * 1000)), Qt::PreciseTimer, &app,
                       &QCoreApplication::quit);
    app.exec();

    Json out = Json::object();
    out["state"] = std::string(monitor::audioStateName(engine.state()));
    out["vibrations"] = vibrationsToJson(vibrations)["vibrations"];
    return out;
}

}  // namespace orv::sound
