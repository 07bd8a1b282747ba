// The AudioEngine's sounds, rendered offline at 48 kHz and read back.
#include "monitor/core/audio_engine.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio_test_support.h"

namespace orv::monitor {
namespace {

using testing::AudioRig;
using testing::kRate;

constexpr double kMaster = 0.9;  // the default master level
// About one 16 ms frame; the repeat tests call the engine once per frame, as the shell would.
constexpr double kFrame = 0.016;

// Turns the sample indices returned by onsets into seconds at kRate.
std::vector<double> seconds(const std::vector<std::size_t>& at) {
    std::vector<double> out;
    for (const std::size_t i : at)
        out.push_back(static_cast<double>(i) / kRate);
    return out;
}

TEST(AudioEngine, QrsBeepIsAShortTone) {
    AudioRig rig;
    rig.engine.setEcgBeep(EcgBeepMode::Beep);
    rig.engine.beat();
    rig.until(0.3);
    // 1150 Hz within 1%, measured from 5 ms to 90 ms, after the tone's rise.
    EXPECT_NEAR(rig.frequency(0.005, 0.09), 1150, 11.5);
    // Peak 0.12 × ecg × master, reached 8 ms in.
    EXPECT_NEAR(rig.peak(0.007, 0.0095), 0.12 * kMaster, 0.02 * 0.12 * kMaster);
    // Nothing may pass the peak by more than 0.1%; the first 6 ms stay under 60% of it while the
    // tone rises; after 0.1 s it is below 0.0002.
    EXPECT_LE(rig.peak(0, 0.3), 0.12 * kMaster * 1.001);
    EXPECT_LT(rig.peak(0, 0.006), 0.6 * 0.12 * kMaster);
    EXPECT_LT(rig.peak(0.1, 0.3), 0.0002);

    // Half the ECG level, half the tone.
    AudioRig quiet;
    // Only ecg is set; the other levels keep their defaults.
    quiet.engine.setVolumes({.ecg = 0.5});
    quiet.engine.setEcgBeep(EcgBeepMode::Beep);
    quiet.engine.beat();
    quiet.until(0.1);
    // The tone scales linearly with the ecg level.
    EXPECT_NEAR(quiet.peak(0, 0.1), 0.5 * rig.peak(0, 0.1), 1e-4);
}

TEST(AudioEngine, BeatIsSilentOutsideBeepMode) {
    for (const EcgBeepMode mode : {EcgBeepMode::None, EcgBeepMode::Siren}) {
        AudioRig plain;
        AudioRig beating;
        for (AudioRig* rig : {&plain, &beating})
            rig->engine.setEcgBeep(mode);
        beating.engine.beat();
        plain.until(0.3);
        beating.until(0.3);
        // Whole sample vectors are compared, so any sound from beat would show; in Siren mode both
        // rigs carry the siren, and only a difference matters.
        EXPECT_EQ(plain.samples, beating.samples) << ecgBeepModeText(mode);
    }
}

TEST(AudioEngine, OutcomeJinglesPlayTheirNotesOnTime) {
    AudioRig rig;
    rig.engine.outcome(true);
    rig.until(1.0);
    // The first argument is the onset threshold (0.01 here), as the alarm test's comment shows.
    const std::vector<double> at = seconds(rig.onsets(0.01, 0.05));
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1] - at[0], 0.18, 0.002);
    EXPECT_NEAR(at[2] - at[0], 0.36, 0.002);
    const double notes[] = {660, 880, 1320};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rig.frequency(0.18 * i + 0.005, 0.18 * i + 0.06), notes[i], notes[i] * 0.01) << i;

    AudioRig loss;
    loss.engine.outcome(false);
    loss.until(1.0);
    // The loss jingle opens on 440 Hz; its glide starts at 0.26 s.
    EXPECT_NEAR(loss.frequency(0.005, 0.1), 440, 4.4);
    // 294 Hz gliding down to 220 Hz over 0.5 s, by a constant ratio.
    for (const double into : {0.05, 0.25, 0.45}) {
        // At 0.25 s into the glide: 294 × (220/294)^0.5 ≈ 254 Hz, the geometric middle.
        const double hz = 294 * std::pow(220.0 / 294, into / 0.5);
        EXPECT_NEAR(loss.frequency(0.26 + into - 0.02, 0.26 + into + 0.02), hz, hz * 0.01) << into;
    }
}

TEST(AudioEngine, AlarmCalledEveryFrameBurstsEvery600Ms) {
    AudioRig rig;
    // startAlarm is called every frame at the same tier; the bursts still come every 600 ms, so
    // repeated calls must not restart the pattern.
    rig.repeatUntil(3.0, kFrame, [&] { rig.engine.startAlarm(1); });
    // Tones peak at 0.13 × master; their echoes stay far below the threshold.
    const std::vector<std::size_t> at = rig.onsets(0.05, 0.02);
    // 3 s of two-tone bursts every 0.6 s gives five bursts and ten onsets.
    ASSERT_EQ(at.size(), 10u);
    for (std::size_t i = 0; i + 1 < at.size(); i += 2) {
        // 0.15 s × 48000 = 7200 samples; 0.6 s = 28800 samples.
        EXPECT_EQ(at[i + 1] - at[i], 7200u) << "two tones 0.15 s apart";
        if (i >= 2) {
            EXPECT_EQ(at[i] - at[i - 2], 28800u) << "bursts exactly 0.6 s apart";
        }
    }
    EXPECT_NEAR(rig.frequency(0.003, 0.1), 2200, 22);
    // The first tone's peak, 0.13 × 0.9 ≈ 0.117, within 0.003.
    EXPECT_NEAR(rig.peak(0, 0.05), 0.13 * kMaster, 0.003);
}

TEST(AudioEngine, ATierChangeRestartsTheBurstsAtOnce) {
    AudioRig rig;
    rig.repeatUntil(1.0, kFrame, [&] { rig.engine.startAlarm(1); });
    const std::size_t before = rig.onsets(0.05, 0.02).size();
    // Switching to tier 2 must start the new pattern at once rather than after the current burst.
    rig.repeatUntil(2.4, kFrame, [&] { rig.engine.startAlarm(2); });
    EXPECT_EQ(rig.engine.alarmTier(), 2);
    std::vector<std::size_t> at = rig.onsets(0.05, 0.02);
    at.erase(at.begin(), at.begin() + static_cast<std::ptrdiff_t>(before));
    // Bursts at 1.0, 1.38, 1.76, 2.14: three tones each, 0.11 s apart.
    ASSERT_EQ(at.size(), 12u);
    const std::size_t first = at[0];
    // 480 samples is 10 ms at 48 kHz.
    EXPECT_LT(first - rig.index(1.0), 480u);  // within the tone's 10 ms rise
    for (std::size_t b = 0; b < 4; ++b) {
        // 0.38 s × 48000 = 18240 samples between bursts; tones sit 0.11 s (5280) and 0.22 s
        // (10560) after each burst's start, with 24 samples allowed for the echo.
        EXPECT_EQ(at[3 * b] - first, b * 18240) << "burst " << b;
        // The echo of the burst's first tone, still ringing, lifts the
        // later tones over the threshold a few samples early.
        EXPECT_NEAR(static_cast<double>(at[3 * b + 1] - at[3 * b]), 5280, 24);
        EXPECT_NEAR(static_cast<double>(at[3 * b + 2] - at[3 * b]), 10560, 24);
    }
}

TEST(AudioEngine, AlarmToneEchoesAtPointSixteen) {
    AudioRig rig;
    // A single tone on the alarm bus; unset fields keep ToneSpec's defaults.
    ToneSpec spec;
    spec.from = 2200;
    spec.duration = 0.03;
    spec.peak = 0.13;
    spec.bus = Bus::Alarm;
    rig.engine.tone(spec);
    rig.until(0.2);
    // The tone (and its oscillator) is gone before the echo comes.
    EXPECT_TRUE(rig.silentFrom(0.081, 0.09));
    // Between 0.09 and 0.13 s only the echo is heard, at 16% of the tone's peak.
    EXPECT_NEAR(rig.peak(0.09, 0.13), 0.16 * rig.peak(0, 0.04), 1e-5);
}

TEST(AudioEngine, SirenStartedTwiceSoundsOnce) {
    AudioRig once;
    AudioRig twice;
    once.engine.setEcgBeep(EcgBeepMode::Siren);
    twice.engine.setEcgBeep(EcgBeepMode::Siren);
    once.until(0.1);
    twice.until(0.1);
    // Second start while the siren is already on: the samples must equal the single-start rig's
    // exactly.
    twice.engine.setEcgBeep(EcgBeepMode::Siren);
    once.until(1.0);
    twice.until(1.0);
    EXPECT_EQ(once.samples, twice.samples);
    EXPECT_NEAR(twice.frequency(0.5, 1.0), 880, 8.8);
    // 0.1 × master, a little more where the echo adds in phase.
    EXPECT_NEAR(twice.peak(0.5, 1.0), 0.1 * kMaster, 0.1 * kMaster * 0.06);
    // A change of mode stops it at once: what follows is its echo, fading
    // by 0.16 every 0.09 s.
    twice.engine.setEcgBeep(EcgBeepMode::Beep);
    twice.until(1.5);
    // The first echo repeat, at 0.16 of the siren's level with the same 6% allowance for phase.
    EXPECT_LT(twice.peak(1.006, 1.09), 0.16 * 0.1 * kMaster * 1.06);
    // By 0.45 s five repeats of 0.16 have taken the echo below 1e-4.
    EXPECT_LT(twice.peak(1.45, 1.5), 1e-4);
}

TEST(AudioEngine, MuteSilencesAlarmAndSirenUntilTheyAreStartedAgain) {
    AudioRig rig;
    auto frame = [&] {
        rig.engine.startAlarm(2);
        rig.engine.setEcgBeep(EcgBeepMode::Siren);
    };
    rig.repeatUntil(1.0, kFrame, frame);
    ASSERT_GT(rig.peak(0.5, 1.0), 0.05);
    rig.engine.setMuted(true);
    EXPECT_TRUE(rig.engine.muted());
    rig.repeatUntil(2.0, kFrame, frame);  // the shell keeps asking; nothing starts
    EXPECT_TRUE(rig.silentFrom(1.0, 2.0));
    // Muting turns the alarm and siren off and keeps refusing them while muted.
    EXPECT_FALSE(rig.engine.alarmOn());
    EXPECT_EQ(rig.engine.ecgBeep(), EcgBeepMode::None);

    rig.engine.setMuted(false);
    rig.until(2.5);
    // Unmuting restores nothing; only a fresh startAlarm brings the sound back.
    EXPECT_TRUE(rig.silentFrom(2.0, 2.5));
    rig.engine.startAlarm(2);
    rig.until(2.6);
    EXPECT_GT(rig.peak(2.5, 2.6), 0.05);
}

TEST(AudioEngine, ChargeRisesHoldsAndStopsOnce) {
    AudioRig rig;
    // Over its duration the charge tone rises from 400 Hz to 1200 Hz (800 Hz at 1.5 s of 3), then
    // holds 1200 Hz at 0.22 × master.
    ChargeHandle handle = rig.engine.charge(3);
    rig.until(4.0);
    EXPECT_NEAR(rig.frequency(1.45, 1.55), 800, 8);
    EXPECT_NEAR(rig.frequency(2.95, 3.0), 1200, 12);
    EXPECT_NEAR(rig.frequency(3.9, 4.0), 1200, 12);
    EXPECT_NEAR(rig.peak(3.9, 4.0), 0.22 * kMaster, 0.005);
    handle.stop();
    // A copy controls the same charge: stopping it again does nothing, and it reports stopped.
    ChargeHandle copy = handle;
    copy.stop();  // harmless
    EXPECT_TRUE(copy.stopped());
    rig.until(5.0);
    // After the stop at 4.0 s, silence from 4.1 s: the tail lasts under 0.1 s.
    EXPECT_TRUE(rig.silentFrom(4.1, 5.0));
}

TEST(AudioEngine, ASecondChargeEndsTheFirst) {
    AudioRig rig;
    ChargeHandle first = rig.engine.charge(3);
    rig.until(1.0);
    ChargeHandle second = rig.engine.charge(2);
    // Starting a new charge marks the earlier handle stopped at once.
    EXPECT_TRUE(first.stopped());
    rig.until(1.5);
    // Only the second is left: 400 Hz rising by 400 Hz a second, 0.4 s in.
    EXPECT_NEAR(rig.frequency(1.38, 1.42), 560, 6);
    // Stopping the stale handle must leave the second charge sounding, which the level near 2.0 s
    // shows.
    first.stop();  // the old handle no longer touches anything
    rig.until(2.0);
    EXPECT_GT(rig.peak(1.9, 2.0), 0.1);
}

TEST(AudioEngine, ChargeWithoutAUsableDurationTakesThreeSeconds) {
    // Zero, negative, NaN and infinite durations all fall back to 3 s, so 1.5 s is mid-rise at 800
    // Hz.
    for (const double bad : {0.0, -2.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        AudioRig rig;
        rig.engine.charge(bad);
        rig.until(3.0);
        EXPECT_NEAR(rig.frequency(1.45, 1.55), 800, 8) << bad;
    }
}

TEST(AudioEngine, SoundsVibrateAfterTheirDelay) {
    const struct {
        const char* name;
        std::function<void(AudioEngine&)> play;
        std::vector<int> pattern;  // empty: no vibration
        // Milliseconds after the call at which the vibration is recorded.
        double delayMs;
    } cases[] = {
        {"chargeReady", [](AudioEngine& e) { e.chargeReady(); }, {30, 40, 30}, 30},
        {"shock", [](AudioEngine& e) { e.shock(); }, {120}, 30},
        {"ioSnap", [](AudioEngine& e) { e.ioSnap(); }, {40}, 20},
        {"outcome rosc", [](AudioEngine& e) { e.outcome(true); }, {30, 50, 30}, 30},
        {"outcome death", [](AudioEngine& e) { e.outcome(false); }, {140, 80, 140}, 30},
        {"interference", [](AudioEngine& e) { e.interference(); }, {}, 0},
        {"thump", [](AudioEngine& e) { e.thump(); }, {}, 0},
        {"tear", [](AudioEngine& e) { e.tear(); }, {}, 0},
        {"ventBreath", [](AudioEngine& e) { e.ventBreath(); }, {}, 0},
    };
    for (const auto& c : cases) {
        AudioRig rig;
        // Sounds start at 0.5 s, so vibration times are checked against a nonzero start.
        rig.until(0.5);
        c.play(rig.engine);
        rig.until(1.0);
        if (c.pattern.empty()) {
            EXPECT_TRUE(rig.vibrations.empty()) << c.name;
        } else {
            ASSERT_EQ(rig.vibrations.size(), 1u) << c.name;
            EXPECT_EQ(rig.vibrations[0].pattern, c.pattern) << c.name;
            // One sample's time is the allowed error.
            EXPECT_NEAR(rig.vibrations[0].t, 0.5 + c.delayMs / 1000, 1.0 / kRate) << c.name;
        }
        EXPECT_GT(rig.peak(0.5, 1.0), 0.01) << c.name << " makes a sound";

        AudioRig still;
        // With haptics off the same sound must record no vibration.
        still.engine.setHaptics(false);
        c.play(still.engine);
        still.until(1.0);
        EXPECT_TRUE(still.vibrations.empty()) << c.name;
    }
}

TEST(AudioEngine, WithoutADeviceEveryCallDoesNothing) {
    // The false argument gives a rig whose engine reports state None throughout.
    AudioRig rig(false);
    AudioEngine& e = rig.engine;
    e.unlock();
    EXPECT_EQ(e.state(), AudioState::None);
    EXPECT_FALSE(e.tryResume());
    e.startAlarm(2);
    e.setEcgBeep(EcgBeepMode::Siren);
    e.setVentHum(true);
    e.setRoomTone(true);
    e.setPaper(true);
    ChargeHandle handle = e.charge(3);
    e.beat();
    e.shock();
    e.interference();
    e.thump();
    e.outcome(true);
    e.noiseBurst(0.3, FilterType::BandPass, 1800);
    e.suspendForBackground();
    e.resumeFromBackground();
    // Two seconds of rendering after all these calls must stay silent and leave every state off.
    rig.until(2.0);
    EXPECT_EQ(e.state(), AudioState::None);
    EXPECT_FALSE(e.alarmOn());
    EXPECT_EQ(e.ecgBeep(), EcgBeepMode::None);
    EXPECT_FALSE(e.ventHum() || e.roomTone() || e.paper());
    // Even the handle from a charge without a device is already stopped, and stopping it again is
    // harmless.
    EXPECT_TRUE(handle.stopped());
    handle.stop();
    EXPECT_TRUE(rig.silentFrom(0, 2.0));
    EXPECT_EQ(rig.audio.pendingTimers(), 0u);  // no alarm repeating in the dark
}

}  // namespace
}  // namespace orv::monitor
