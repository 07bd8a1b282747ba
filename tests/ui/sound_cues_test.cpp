// The shell's sound hooks on a real AudioEngine without a device: every cue
// reaches the operation it names, settings become levels, the top bar's
// button mutes and resumes.

#include "ui/sound_cues.h"
#include "screen_probe.h"

#include "common/random_source.h"
#include "monitor/core/audio_engine.h"
#include "monitor/core/offline_audio.h"

#include <QTest>

#include <functional>
#include <vector>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::testing;
using monitor::AudioEngine;
using monitor::EcgBeepMode;

namespace {

// The fake gesture source counts listen calls and keeps the newest handler. stopListening clears
// the handler, so a test can see when the engine has unsubscribed.
class Gestures final : public monitor::GestureSource {
  public:
    void listen(std::function<void()> onGesture) override {
        ++listens;
        handler = std::move(onGesture);
    }
    void stopListening() override { handler = nullptr; }
    std::function<void()> handler;
    int listens = 0;
};

// The engine renders offline at 48 kHz with a seeded random source. The vibration and
// speech-volume callbacks only append to vectors. Members are initialised in declaration order, so
// audio, random, gestures and vibrations must stay above engine, and engine above cues.
struct Bench {
    monitor::OfflineAudio audio{48000};
    StdRandomSource random{3};
    Gestures gestures;
    std::vector<std::vector<int>> vibrations;
    AudioEngine engine{{audio, audio, random, &gestures,
                        [this](const std::vector<int>& pattern) { vibrations.push_back(pattern); }}};
    std::vector<double> speech;
    SoundCues cues{engine, [this](double volume) { speech.push_back(volume); }};
    std::vector<float> samples;

    // Renders up to time t in seconds, appending the samples.
    void until(double t) { audio.renderUntil(t, &samples); }
    // Returns the peak absolute sample from time t to the end of what has been rendered. At 48
    // kHz, t = 0.5 starts at sample 24000.
    float peakFrom(double t) const {
        float m = 0;
        for (auto i = static_cast<std::size_t>(t * 48000); i < samples.size(); ++i)
            m = std::max(m, std::abs(samples[i]));
        return m;
    }
};

}  // namespace

class SoundCuesTest : public QObject {
    Q_OBJECT

  private slots:
    void cuesReachTheirOperations();
    void chargeStopsThroughTheKeptHandle();
    void outcomeJingleFollowsTheArgument();
    void settingsBecomeLevelsHapticsAndSpeechVolume();
    void muteButtonMutesAndResumes();
    void armingTwiceListensOnce();
    void soundButtonShowsTheOutputAtOnce();
};

void SoundCuesTest::cuesReachTheirOperations() {
    Bench b;
    SoundCues& c = b.cues;
    AudioEngine& e = b.engine;
    // Unlock must bring the engine to Running before any cue can be heard.
    c.cue(SoundCue::Unlock, 0);
    QCOMPARE(e.state(), monitor::AudioState::Running);
    c.cue(SoundCue::StartAlarm, 2);
    QVERIFY(e.alarmOn());
    QCOMPARE(e.alarmTier(), 2);
    c.cue(SoundCue::StopAlarm, 0);
    QVERIFY(!e.alarmOn());
    c.cue(SoundCue::VentHum, 1);
    c.cue(SoundCue::Paper, 1);
    c.cue(SoundCue::RoomTone, 1);
    QVERIFY(e.ventHum() && e.paper() && e.roomTone());
    c.cue(SoundCue::VentHum, 0);
    QVERIFY(!e.ventHum());
    // A known ECG-beep argument selects its mode. Any other number, such as 7, falls back to None.
    const struct {
        double arg;
        EcgBeepMode mode;
    } modes[] = {{kEcgBeepSiren, EcgBeepMode::Siren},
                 {kEcgBeepBeat, EcgBeepMode::Beep},
                 {kEcgBeepNone, EcgBeepMode::None},
                 {7, EcgBeepMode::None}};
    for (const auto& m : modes) {
        c.cue(SoundCue::EcgBeep, m.arg);
        QCOMPARE(e.ecgBeep(), m.mode);
    }
    // Suspending for the background also stops the paper and room sounds.
    c.cue(SoundCue::SuspendForBackground, 0);
    QCOMPARE(e.state(), monitor::AudioState::Suspended);
    QVERIFY(!e.paper() && !e.roomTone());
    c.cue(SoundCue::ResumeFromBackground, 0);
    QCOMPARE(e.state(), monitor::AudioState::Running);
    // The one-shot sounds each make a sound. Nothing else plays here, so
    // anything above -54 dBFS is the cue; the breath, band-passed noise on
    // the ambient bus, peaks near -41 dBFS.
    for (const SoundCue cue : {SoundCue::Shock, SoundCue::Interference, SoundCue::Thump, SoundCue::Tear,
                               SoundCue::IoSnap, SoundCue::ChargeReady, SoundCue::VentBreath}) {
        // Each one-shot cue gets its own 1 s window starting at the current render time. Earlier
        // cues are not counted, and the cue's number is printed on failure.
        const double t = b.audio.time() + 1;
        c.cue(cue, 0);
        b.until(t);
        QVERIFY2(b.peakFrom(t - 1) > 0.002, qPrintable(QString::number(static_cast<int>(cue))));
    }
    // A beat in beep mode must reach a peak above 0.1 within 0.2 s.
    c.cue(SoundCue::EcgBeep, kEcgBeepBeat);
    const double t = b.audio.time();
    c.cue(SoundCue::Beat, 0);
    b.until(t + 0.2);
    QVERIFY(b.peakFrom(t) > 0.1);
}

// A level-2 charge is audible after 0.5 s. Two stops in a row must be harmless and leave silence
// after 1.1 s.
void SoundCuesTest::chargeStopsThroughTheKeptHandle() {
    Bench b;
    b.cues.cue(SoundCue::Unlock, 0);
    b.cues.cue(SoundCue::ChargeStart, 2);
    b.until(1.0);
    QVERIFY(b.peakFrom(0.5) > 0.05);
    b.cues.cue(SoundCue::ChargeStop, 0);
    b.cues.cue(SoundCue::ChargeStop, 0);  // the shell stops it at ready and again at the shock
    b.until(2.0);
    QCOMPARE(b.peakFrom(1.1), 0.0f);
}

// The two outcome arguments give different vibration patterns, recorded in call order.
void SoundCuesTest::outcomeJingleFollowsTheArgument() {
    Bench b;
    b.cues.cue(SoundCue::Outcome, 1);
    b.cues.cue(SoundCue::Outcome, 0);
    b.until(0.1);
    QCOMPARE(b.vibrations, (std::vector<std::vector<int>>{{30, 50, 30}, {140, 80, 140}}));
}

// An alarm volume of 3 is held to 1.0. Speech volume is master times voice, 0.5 × 0.6 = 0.3. With
// haptics off, a shock vibrates nothing.
void SoundCuesTest::settingsBecomeLevelsHapticsAndSpeechVolume() {
    Bench b;
    SoundSettings s;
    s.volumes.master = 0.5;
    s.volumes.voice = 0.6;
    s.volumes.alarm = 3;  // a damaged record
    s.haptics = false;
    b.cues.apply(s);
    QCOMPARE(b.engine.levels().master, 0.5);
    QCOMPARE(b.engine.levels().alarm, 1.0);
    QVERIFY(!b.engine.haptics());
    QCOMPARE(b.speech.back(), 0.3);
    b.cues.cue(SoundCue::Shock, 0);
    b.until(0.1);
    QVERIFY(b.vibrations.empty());
}

// Muting happens while the output is suspended. Unmuting tries to resume, so the status is running
// again and the speech volume returns to 0.9, its value under default settings.
void SoundCuesTest::muteButtonMutesAndResumes() {
    Bench b;
    b.cues.cue(SoundCue::Unlock, 0);
    b.cues.cue(SoundCue::SuspendForBackground, 0);
    b.cues.setMuted(true);
    QCOMPARE(b.cues.status().muted, true);
    QCOMPARE(b.speech.back(), 0.0);
    b.cues.setMuted(false);
    const AudioStatus status = b.cues.status();
    QVERIFY(!status.muted);
    QVERIFY(status.running);  // unmuting also tried to resume
    QCOMPARE(b.speech.back(), 0.9);
}

// Each ArmUnlock calls listen, and only the newest handler is kept. Firing it starts the output
// and unsubscribes.
void SoundCuesTest::armingTwiceListensOnce() {
    Bench b;
    b.cues.cue(SoundCue::ArmUnlock, 0);
    b.cues.cue(SoundCue::ArmUnlock, 0);
    QCOMPARE(b.gestures.listens, 2);
    QVERIFY(b.gestures.handler);
    b.gestures.handler();
    QVERIFY(!b.gestures.handler);
    QCOMPARE(b.engine.state(), monitor::AudioState::Running);
}

// A real shell is built with its sound hooks bound to the bench's cues. The top bar's audio button
// must show the mute state as soon as it is pressed.
void SoundCuesTest::soundButtonShowsTheOutputAtOnce() {
    Bench b;
    ShellHarness h(
        [&b](ShellHarness& self) { self.customize = [&b](ShellServices& s) { bindSoundHooks(s, b.cues); }; });
    h.root->show();
    h.shell().startFree("VF", "standard");
    QAbstractButton* audio = button(h, "game", "audioBtn");
    QCOMPARE(audio->text(), QStringLiteral("🔊"));  // the run's start opened the output
    QVERIFY(press(audio));
    QVERIFY(b.engine.muted());
    QCOMPARE(audio->text(), QStringLiteral("🔇"));
    QVERIFY(press(audio));
    QCOMPARE(audio->text(), QStringLiteral("🔊"));
}

QTEST_MAIN(SoundCuesTest)
#include "sound_cues_test.moc"
