#pragma once

#include "common/random_source.h"
#include "content/case_def.h"
#include "engine/case_run.h"
#include "engine/run_snapshot.h"
#include "ui/frame_clock.h"
#include "ui/shell_services.h"
#include "ui/shell_state.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv {
class Clock;
}
namespace orv::storage {
class KeyValueStore;
}

namespace orv::ui {

// The monitor display as the shell drives it; the game screen binds these to
// its monitor panel. Empty hooks do nothing.
struct MonitorHooks {
    std::function<void(double dt, const RunSnapshot& snapshot)> frame;
    std::function<void()> press;
    std::function<void()> shock;
    std::function<void()> reset;
    std::function<void(bool reducedMotion, bool colorBlind)> displayModes;
    // The R-wave time, on the monitor's own clock, of the newest heartbeat
    // the ECG trace has drawn; none before the first. The QRS tone follows it.
    std::function<std::optional<double>()> lastBeat;
};

// The application's top-level controller: which screen is shown, which
// overlay is open, the one toast, the current run and its snapshot, every
// start of a run, and the main loop that advances the run once per frame and
// forwards its events to sound, toasts and dialogs. Screens and overlays read
// it and call its operations; they hold no run state of their own.
class AppShell : public QObject {
    Q_OBJECT

  public:
    struct Deps {
        FrameClock& frames;
        const Clock& wall;
        storage::KeyValueStore& store;
        ShellServices services;
        // Draws patients; a source of its own when none is given.
        RandomSource* random = nullptr;
    };

    explicit AppShell(Deps deps, QObject* parent = nullptr);
    ~AppShell() override;

    // The start-up steps, once: settings, due cards, mastery, slots, page
    // marks, theme, sound unlock and state poll, handlers, main loop.
    void start();
    bool started() const { return started_; }

    const ShellState& state() const { return state_; }
    CaseRun& run() { return *run_; }
    const CaseRun& run() const { return *run_; }
    const std::shared_ptr<CaseRun>& runHandle() const { return run_; }
    // The last run that reached an outcome, or null.
    const std::shared_ptr<CaseRun>& lastRun() const { return lastRun_; }
    const RunSnapshot& snap() const { return snap_; }
    FrameClock& frames() { return frames_; }
    const ShellServices& services() const { return services_; }
    // The learner's record for the screens; empty answers when no part provides it.
    const ProgressSource& progress() const;
    storage::KeyValueStore& store() { return store_; }
    const Clock& wall() const { return wall_; }

    // --- Starting runs ---
    void startFree(const std::string& rhythmKey, const std::string& difficulty, bool tutorial = false);
    // Starts a catalogue or user case with a newly drawn patient; a case whose
    // rhythm is not a rhythm key only gets a warning and the run stays as it is.
    void startCase(const content::CaseDef& caseDef, const std::string& difficulty);

    // --- Screens ---
    // Moves between the menu screens ("menu", "pick", "cases", "stats");
    // "pick" also clears the selected case. Runs are entered by the starts.
    void showScreen(const std::string& key);
    // The top bar's "✕": closes every overlay and returns to the menu; the
    // run stays current but nothing is recorded.
    void leaveRun();
    void setDifficulty(const std::string& difficulty);
    void setRhythmKey(const std::string& rhythmKey);

    // --- Acting on the run ---
    // What every control does: nothing off the game screen; otherwise the
    // action, then drainEvents() and a fresh snapshot.
    void act(const std::function<void(CaseRun&)>& action);
    void drainEvents();
    void refreshSnapshot();
    void setEnergy(double joules);
    // The drug panel's way of giving a drug: like every control, then for
    // adrenaline the checklist mark `epi`, whatever the run answered. Other
    // ways of giving a drug (shortcuts, controller) leave the mark alone.
    DoseEcho giveDrugFromPanel(const std::string& key);

    // --- Overlays ---
    void openOverlay(const std::string& key);
    void closeOverlay(const std::string& key);
    // Closes the first open overlay in the priority order; false when none was open.
    bool closeTopOverlay();
    void closeAllOverlays();
    // The open overlay's key, or empty.
    const std::string& overlay() const { return overlay_; }
    void openTerm(const std::string& termKey);
    // The timeline replay of `run` under `title`; the overlay reads both.
    void openTimeline(std::shared_ptr<CaseRun> run, std::string title);
    const std::shared_ptr<CaseRun>& timelineRun() const { return timelineRun_; }
    const std::string& timelineTitle() const { return timelineTitle_; }

    // --- Feedback ---
    void toast(const std::string& msg, const std::string& kind = "info", double ms = 0);
    void announce(const std::string& text, bool force = false);
    void speak(const std::string& text, bool force = false);
    void log(const std::string& level, const std::string& category, const std::string& message,
             Json context = Json::object());
    // When the shock flash ends, on the frame clock; nothing while none shows.
    std::optional<double> shockFlashUntil() const { return flashUntil_; }

    // --- Settings and page marks ---
    void setSoundSettings(const SoundSettings& settings);
    void setA11yFlags(const A11yFlags& flags);
    // The top bar's sound button: mutes, or unmutes and tries to resume a
    // suspended output; the button shows the outcome at once.
    void setAudioMuted(bool muted);
    // Page-wide marks the style sheet selects on ("alarm-tier2", "a11y-large", ...).
    const std::set<std::string>& pageMarks() const { return marks_; }

    // --- Window and monitor ---
    void setWindowVisible(bool visible);
    bool windowVisible() const { return visible_; }
    void setMonitorHooks(MonitorHooks hooks);
    // The window changed size: the tutorial highlight follows its target.
    void windowResized();

    // --- Result card ---
    // The post-resuscitation checklist reports its ticked items, in tick
    // order; unknown ids and repeats are dropped. Every start empties the list.
    void setPostCare(const std::vector<std::string>& ids);

    // One pass of the main loop; the frame clock calls it once per refresh.
    void frame(double nowMs);

  signals:
    void screenChanged(const QString& key, const QString& previous);
    void overlayChanged(const QString& key);  // empty when none is open
    void toastChanged();
    void announcementChanged(const QString& text);
    void lastLogLineChanged(const QString& text);
    void snapshotRefreshed();
    void runStarted();
    void pageMarkChanged(const QString& mark, bool on);
    void shockFlashChanged(bool on);
    void audioStateChanged();
    // A frame of the main loop has run (after its steps).
    void frameDone();
    // The ticked post-resuscitation care items changed.
    void postCareChanged();

  private:
    // One-shot timer on the frame clock, released with the shell.
    TimerId after(double ms, std::function<void()> action);
    void cancel(TimerId& id);
    void requestNextFrame();

    void setScreen(const std::string& key);
    void beginRun(std::shared_ptr<CaseRun> run, bool newRun, bool tutorial, bool unlockAudio);
    void handleEvent(const RunEvent& event);
    void handleOutcome(const RunEvent& event);
    void gameFrame(double dt, double now);
    void idleFrame();
    void alarmStep(double now);
    void ambienceStep(double now);
    void autosaveStep(double now);
    void controllerStep(double now);
    void broadcastStep(double now);
    void pollAudioState();
    void readAudioState();
    void beat();
    bool newHeartbeat();
    void showShockFlash();
    void setMark(const std::string& mark, bool on);
    void sound(SoundCue cue, double arg = 0);
    std::int64_t epochMs() const;
    std::string rhythmName(const std::string& key) const;
    void logCatalogueProblems();

    FrameClock& frames_;
    const Clock& wall_;
    storage::KeyValueStore& store_;
    ShellServices services_;
    std::unique_ptr<RandomSource> ownRandom_;
    RandomSource& random_;
    MonitorHooks monitor_;

    ShellState state_;
    std::shared_ptr<CaseRun> run_;
    std::shared_ptr<CaseRun> lastRun_;
    std::shared_ptr<CaseRun> timelineRun_;
    std::string timelineTitle_;
    RunSnapshot snap_;
    std::string overlay_;
    std::set<std::string> marks_;

    bool started_ = false;
    bool catalogueChecked_ = false;
    bool visible_ = true;
    std::set<TimerId> timers_;
    TimerId toastTimer_ = 0;
    TimerId flashTimer_ = 0;
    std::optional<double> flashUntil_;

    // Frame stamps, on the frame clock.
    double prevFrameAt_ = 0;
    double lastAutosaveAt_ = 0;
    double lastPollAt_ = 0;
    double lastBroadcastAt_ = 0;
    double lastToolsAt_ = 0;
    double lastVibrateAt_ = -1e12;
    double lastAlarmSpeechAt_ = -1e12;
    double lastBreathAt_ = -1e12;
    double lastSpeechAt_ = -1e12;
    double lastAnnounceAt_ = -1e12;
    double hiddenAt_ = 0;
    std::string prevRhythmName_;
    bool prevSounding_ = false;
    // The heartbeat the last QRS tone was for.
    std::optional<double> lastToneBeat_;
    double lastToneAt_ = -1e12;
};

}  // namespace orv::ui
