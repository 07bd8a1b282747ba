#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "common/random_source.h"
#include "monitor/core/audio_graph.h"
#include "monitor/core/audio_levels.h"
#include "monitor/core/audio_output.h"
#include "monitor/core/audio_types.h"

namespace orv::monitor {

// The tone primitive: a waveform from `from` Hz, gliding exponentially to
// `to` Hz over the duration when given, in a short exponential envelope.
struct ToneSpec {
    Waveform wave = Waveform::Sine;
    double from = 440;
    std::optional<double> to;
    double duration = 0.1;  // seconds
    double peak = 0.15;
    double attack = 0.01;  // seconds
    double delay = 0;      // seconds from now
    Bus bus = Bus::Action;
};

enum class EcgBeepMode : std::uint8_t { None, Beep, Siren };

// "beep" and "siren"; anything else is none.
EcgBeepMode ecgBeepModeFromText(std::string_view text);
std::string_view ecgBeepModeText(EcgBeepMode mode);

class AudioEngine;

// Ends the charging tone that `AudioEngine::charge` started: a fade over
// 0.08 s. Only the first call acts, on any copy; an empty handle does nothing.
class ChargeHandle {
  public:
    void stop();
    bool stopped() const;

  private:
    friend class AudioEngine;
    struct Shared {
        std::weak_ptr<AudioEngine* const> engine;  // empty once the engine is gone
        VoiceId voice = 0;
        bool used = false;
    };
    std::shared_ptr<Shared> shared_;
};

// Every sound of the bedside, made by synthesis: monitor alarm, QRS beep,
// fibrillation siren, defibrillator charge and shock, procedure noises,
// outcome jingles, ventilator hum and breaths, room tone and recorder paper.
// It owns one synthesis graph, created on first use, which the output plays;
// its master level and five bus levels follow the learner's settings. Sounds
// are scheduled on the graph's clock, so the spacing inside a sound (and
// between alarm bursts) holds whatever the frame rate. Some sounds also
// vibrate, through a hook.
//
// All operations run on one thread (the UI's); the output renders on its own.
// Without an output device every operation does nothing and state() is "none".
class AudioEngine {
  public:
    struct Deps {
        AudioOutput& output;
        AudioTimers& timers;
        RandomSource& random;  // the noise buffers
        GestureSource* gestures = nullptr;
        std::function<void(const std::vector<int>&)> vibrate{};
        double sampleRate = 48000;
    };

    explicit AudioEngine(Deps deps);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // --- Lifecycle and settings ---
    // Creates the graph when there is none, opens a device that appeared or
    // changed, and resumes a suspended output unless paused for the background.
    void unlock();
    // Unlocks at the first gestures, until the output runs or for 15 s at
    // most; the returned function stops listening early.
    std::function<void()> wireAutoUnlock();
    AudioState state() const;
    // Clears the background pause and unlocks; true when sound now plays.
    bool tryResume();
    void suspendForBackground();
    void resumeFromBackground();
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    // Levels outside 0..1 are clamped; a level that is not a finite number is ignored.
    void setVolumes(const PartialLevels& levels);
    const AudioLevels& levels() const { return levels_; }
    // The speaking voice's volume: master × voice, 0 while muted.
    double speechVolume() const;
    void setHaptics(bool on) { haptics_ = on; }
    bool haptics() const { return haptics_; }

    // --- Primitives ---
    void tone(const ToneSpec& spec);
    // Filtered noise of `seconds`, fading from `level` to silence.
    void noiseBurst(double seconds, FilterType filter, double hz, double level = 0.2, Bus bus = Bus::Action);

    // --- Sounds ---
    // A tone rising over `seconds` (not a positive number: 3 s) that holds
    // until stopped; a new charge ends the previous one.
    ChargeHandle charge(double seconds = 3);
    void chargeReady();
    void shock();
    void interference();
    void thump();
    void tear();
    void ioSnap();
    void outcome(bool rosc);
    // Tier 2 is the high-priority alarm; any other tier is 1.
    void startAlarm(int tier = 1);
    void stopAlarm();
    void setEcgBeep(EcgBeepMode mode);
    // One QRS tone, in beep mode only.
    void beat();
    void setVentHum(bool on);
    void ventBreath();
    void setRoomTone(bool on);
    void setPaper(bool on);

    // --- What is sounding, for the shell, tests and tools ---
    bool alarmOn() const { return alarmOn_; }
    int alarmTier() const { return alarmTier_; }
    EcgBeepMode ecgBeep() const { return ecgBeep_; }
    bool ventHum() const { return hum_[0] != 0; }
    bool roomTone() const { return room_ != 0; }
    bool paper() const { return paper_ != 0; }
    bool listeningForGestures() const { return listening_; }
    // The graph, once created.
    const std::shared_ptr<AudioGraph>& graph() const { return graph_; }

  private:
    friend class ChargeHandle;
    enum class SoundId : std::uint8_t;
    enum class LoopNoise : std::uint8_t { White, Brown };

    // Creates the context on first use and resumes it when allowed; false
    // when there is no device to play on.
    bool ready();
    double now() const;
    void applyLevels();
    void vibrate(std::vector<int> pattern, double delayMs);
    void stopAutoUnlock();
    void forgetTimer(AudioTimers::Id id);

    void play(SoundId sound);
    void scheduleTone(const ToneSpec& spec, double start, VoiceGroup group = VoiceGroup::None);
    // A noise voice over a fresh buffer, played once (burst envelope) or in
    // a loop (white or brown-like noise); nothing when no buffer is free.
    std::optional<VoiceSpec> noiseVoice(double seconds, bool loop, LoopNoise kind);
    // Starts a loop rising from silence to `target` over `rise` seconds.
    VoiceId startLoop(VoiceSpec voice, double target, double rise);
    void fadeOut(VoiceId voice, double fade, double stopAfter);
    // Room tone and paper: brown-like noise through a band-pass, faded in
    // over 1 s to its level, out over 0.3 s.
    struct NoiseLoop {
        double hz;
        double q;
        double level;
    };
    void setNoiseLoop(VoiceId& voice, bool on, const NoiseLoop& loop);
    void stopChargeVoice(VoiceId voice);
    void alarmBurst(double at);
    void pumpAlarm();
    void stopSiren();

    AudioOutput& output_;
    AudioTimers& timers_;
    RandomSource& random_;
    GestureSource* gestures_;
    std::function<void(const std::vector<int>&)> vibrate_;
    double rate_;
    std::shared_ptr<AudioEngine* const> self_;  // handles and cancellers reach the engine through it
    std::shared_ptr<AudioGraph> graph_;

    AudioLevels levels_;
    bool muted_ = false;
    bool haptics_ = true;
    bool paused_ = false;

    bool alarmOn_ = false;
    int alarmTier_ = 1;
    double alarmNext_ = 0;
    AudioTimers::Id alarmTimer_ = 0;

    EcgBeepMode ecgBeep_ = EcgBeepMode::None;
    VoiceId siren_ = 0;
    std::array<VoiceId, 2> hum_{};
    VoiceId room_ = 0;
    VoiceId paper_ = 0;
    std::shared_ptr<ChargeHandle::Shared> charge_;

    bool listening_ = false;
    AudioTimers::Id unlockTimer_ = 0;
    std::vector<AudioTimers::Id> pendingTimers_;
};

}  // namespace orv::monitor
