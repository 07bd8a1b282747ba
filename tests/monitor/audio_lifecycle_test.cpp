// The engine's lifecycle and settings: unlocking, background, volumes.
#include "monitor/core/audio_engine.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "audio_test_support.h"

namespace orv::monitor {
namespace {

using testing::AudioRig;

// Stands in for the platform's gesture source. It keeps the handler the engine registers, so a
// test can fire a gesture by hand and can tell whether the engine has stopped listening, because
// stopListening() sets the handler back to null.
class FakeGestures final : public GestureSource {
  public:
    void listen(std::function<void()> onGesture) override { handler = std::move(onGesture); }
    void stopListening() override { handler = nullptr; }
    // Once stopListening() has cleared the handler, a gesture does nothing, which is how the tests
    // see that listening has ended.
    void gesture() {
        if (handler) handler();
    }
    std::function<void()> handler;
};

// The engine builds no graph until the first unlock(). The graph it then builds runs at the rig's
// 48 kHz rate.
TEST(AudioLifecycle, ContextIsCreatedOnFirstUse) {
    AudioRig rig;
    EXPECT_EQ(rig.engine.state(), AudioState::None);
    EXPECT_EQ(rig.engine.graph(), nullptr);
    rig.engine.unlock();
    EXPECT_EQ(rig.engine.state(), AudioState::Running);
    ASSERT_NE(rig.engine.graph(), nullptr);
    EXPECT_EQ(rig.engine.graph()->sampleRate(), testing::kRate);
}

TEST(AudioLifecycle, FirstGestureUnlocksThenListeningEnds) {
    FakeGestures gestures;
    // The rig has a device, so the first gesture brings the engine to Running, and the engine
    // drops its handler in the same call.
    AudioRig rig(true, &gestures);
    rig.engine.wireAutoUnlock();
    EXPECT_TRUE(gestures.handler);
    gestures.gesture();
    EXPECT_EQ(rig.engine.state(), AudioState::Running);
    EXPECT_FALSE(gestures.handler);
    EXPECT_FALSE(rig.engine.listeningForGestures());
}

// Without a device the gesture cannot start output, so the engine keeps listening until its 15 s
// timer fires. until() advances the offline clock, so the timer goes off between 14.9 and 15.01 s
// of rendered time.
TEST(AudioLifecycle, ListeningEndsAfterFifteenSecondsOrWhenCancelled) {
    FakeGestures gestures;
    AudioRig rig(false, &gestures);  // no device: gestures never get it running
    rig.engine.wireAutoUnlock();
    gestures.gesture();
    rig.until(14.9);
    EXPECT_TRUE(gestures.handler);
    rig.until(15.01);
    EXPECT_FALSE(gestures.handler);

    // wireAutoUnlock() returns a cancel function. Calling it stops listening at once and leaves no
    // timer pending in the offline audio.
    const std::function<void()> cancel = rig.engine.wireAutoUnlock();
    EXPECT_TRUE(gestures.handler);
    cancel();
    EXPECT_FALSE(gestures.handler);
    EXPECT_EQ(rig.audio.pendingTimers(), 0u);
}

// Every sound source is started and rendered for a second, so suspending has something to stop.
TEST(AudioLifecycle, BackgroundStopsEverythingAndSuspends) {
    AudioRig rig;
    AudioEngine& e = rig.engine;
    e.startAlarm(1);
    e.setEcgBeep(EcgBeepMode::Siren);
    e.setVentHum(true);
    e.setRoomTone(true);
    e.setPaper(true);
    rig.until(1.0);
    e.suspendForBackground();
    EXPECT_EQ(e.state(), AudioState::Suspended);
    EXPECT_FALSE(e.alarmOn() || e.ventHum() || e.roomTone() || e.paper());
    EXPECT_EQ(e.ecgBeep(), EcgBeepMode::None);
    // Sounds asked for in the background do not wake the output.
    e.unlock();
    e.beat();
    EXPECT_EQ(e.state(), AudioState::Suspended);
    // While suspended the rendered samples are exact zeros, even though unlock() and beat() were
    // called.
    rig.until(2.0);
    EXPECT_TRUE(rig.silentFrom(1.0, 2.0));

    e.resumeFromBackground();
    EXPECT_EQ(e.state(), AudioState::Running);
    rig.until(3.0);
    // After the resume, only the ends of fades begun at the suspend could still sound, and by 2.5
    // s they are below 1e-4.
    EXPECT_LT(rig.peak(2.5, 3.0), 1e-4);  // the fades ended; nothing restarted
}

TEST(AudioLifecycle, TryResumeLiftsTheBackgroundPause) {
    AudioRig rig;
    rig.engine.unlock();
    rig.engine.suspendForBackground();
    EXPECT_TRUE(rig.engine.tryResume());
    EXPECT_EQ(rig.engine.state(), AudioState::Running);
}

// Finite requests are clamped to [0, 1]. NaN, both infinities and an absent value leave ambient at
// its starting 0.7. The master level, which the request does not name, stays at 0.9.
TEST(AudioLifecycle, VolumesAreClampedAndNonNumbersKeepTheLevel) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        std::optional<double> wanted;
        double level;
    } cases[] = {{0.5, 0.5}, {-1.0, 0.0}, {7.0, 1.0},         {nan, 0.7},
                 {inf, 0.7}, {-inf, 0.7}, {std::nullopt, 0.7}};
    for (const auto& c : cases) {
        AudioRig rig;
        rig.engine.setVolumes({.ambient = c.wanted});
        EXPECT_EQ(rig.engine.levels().ambient, c.level);
        EXPECT_EQ(rig.engine.levels().master, 0.9);  // untouched
    }
}

// speechVolume is master times voice, so 0.5 × 0.8 = 0.4. A beep peaks at 0.12 at full master, so
// here it peaks at 0.06.
TEST(AudioLifecycle, MasterLevelAndMuteReachTheOutputAndTheVoice) {
    AudioRig rig;
    rig.engine.setVolumes({.master = 0.5, .voice = 0.8});
    EXPECT_DOUBLE_EQ(rig.engine.speechVolume(), 0.4);
    rig.engine.setEcgBeep(EcgBeepMode::Beep);
    rig.engine.beat();
    rig.until(0.2);
    EXPECT_NEAR(rig.peak(0, 0.2), 0.12 * 0.5, 0.002);

    // Raising master to 1 while muted changes nothing audible. After unmuting, the next beep
    // reaches the full 0.12.
    rig.engine.setMuted(true);
    EXPECT_EQ(rig.engine.speechVolume(), 0);
    rig.engine.setVolumes({.master = 1});  // stays silent while muted
    rig.engine.setMuted(false);
    rig.engine.setEcgBeep(EcgBeepMode::Beep);
    rig.engine.beat();
    rig.until(0.4);
    EXPECT_NEAR(rig.peak(0.2, 0.4), 0.12, 0.003);
}

// Mode names must match exactly, including case, and anything else gives None. Tier 7 falls back
// to tier 1, so the later startAlarm(1) is a repeat and does not restart the pattern; the 1.4 s
// then holds six onsets, two for each burst.
TEST(AudioLifecycle, UnknownModesAndTiersFallBack) {
    EXPECT_EQ(ecgBeepModeFromText("beep"), EcgBeepMode::Beep);
    EXPECT_EQ(ecgBeepModeFromText("siren"), EcgBeepMode::Siren);
    EXPECT_EQ(ecgBeepModeFromText("Siren"), EcgBeepMode::None);
    EXPECT_EQ(ecgBeepModeFromText(""), EcgBeepMode::None);
    AudioRig rig;
    rig.engine.startAlarm(7);
    EXPECT_EQ(rig.engine.alarmTier(), 1);
    rig.engine.startAlarm(1);  // the same tier: nothing restarts
    rig.until(1.4);
    EXPECT_EQ(rig.onsets(0.05, 0.02).size(), 6u);  // bursts at 0, 0.6, 1.2
}

// Setting a sound that is already on keeps the level within 20%. After all three are switched off
// at 4.0 s, the output is exact zeros from 4.41 s and every noise slot has been given back.
TEST(AudioLifecycle, ContinuousSoundsFadeInAndOut) {
    AudioRig rig;
    rig.engine.setRoomTone(true);
    rig.engine.setPaper(true);
    rig.engine.setVentHum(true);
    rig.until(3.0);
    EXPECT_GT(rig.rms(2.0, 3.0), 0.005);
    const double steady = rig.rms(2.0, 3.0);
    rig.engine.setRoomTone(true);  // already on: nothing changes
    rig.until(4.0);
    EXPECT_NEAR(rig.rms(3.0, 4.0), steady, steady * 0.2);
    rig.engine.setRoomTone(false);
    rig.engine.setPaper(false);
    rig.engine.setVentHum(false);
    rig.until(5.0);
    EXPECT_TRUE(rig.silentFrom(4.41, 5.0));
    EXPECT_EQ(rig.engine.graph()->noise().busySlots(), 0u);
}

}  // namespace
}  // namespace orv::monitor
