#pragma once

#include "common/json.h"
#include "ui/progress_source.h"
#include "ui/run_modes.h"
#include "ui/shell_state.h"
#include "ui/sound_settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace orv::ui {

class AppShell;

// The sounds the shell asks for, by the bedside sound they make. The cue's
// number argument is named where a cue has one; the sound output keeps the
// charging sound's stop handle itself (ChargeStop ends it).
enum class SoundCue {
    Unlock,        // a run starts: the output may play from now on
    ArmUnlock,     // unlock on the learner's first gesture
    StartAlarm,    // argument: tier 1 or 2; repeated every frame while sounding
    StopAlarm,     //
    VentHum,       // argument: 1 on, 0 off
    Paper,         // argument: 1 on, 0 off (recorder paper)
    RoomTone,      // argument: 1 on, 0 off
    EcgBeep,       // argument: 0 none, 1 QRS beep, 2 fibrillation siren
    VentBreath,    //
    Beat,          // every 60 ms while the rhythm perfuses
    Shock,         //
    Interference,  //
    Thump,         //
    Tear,          //
    IoSnap,        //
    ChargeStart,   // argument: seconds of charging
    ChargeStop,    //
    ChargeReady,   //
    Outcome,       // argument: 1 ROSC, 0 otherwise; when the result screen opens
    SuspendForBackground,
    ResumeFromBackground,
};

// EcgBeep arguments.
inline constexpr double kEcgBeepNone = 0;
inline constexpr double kEcgBeepBeat = 1;
inline constexpr double kEcgBeepSiren = 2;

// One line for the program's log: level "debug", "info", "warn" or "error".
struct LogLine {
    std::string level;
    std::string category;
    std::string message;
    Json context = Json::object();
};

// What the sound output reports about itself for the top bar.
struct AudioStatus {
    bool muted = false;
    bool running = false;
};

// The first pressed button of the first game controller that has one.
enum class ControllerButton { Press, Shock, Drug };

// The services the shell uses from parts of the program that are built
// elsewhere (sound, logger, controller, speech, learning tools, records).
// Each hook is optional: an empty one does nothing and an empty query answers
// "nothing", so the shell runs complete before those parts exist, and tests
// replace the hooks they watch.
struct ShellServices {
    // Sound output.
    std::function<void(SoundCue, double)> sound;
    std::function<void(const SoundSettings&)> applySoundSettings;
    std::function<AudioStatus()> audioStatus;
    // The top bar's sound button: mute, or unmute and try to resume a suspended output.
    std::function<void(bool muted)> setAudioMuted;
    // Vibration pattern in ms (on, off, on, ...).
    std::function<void(const std::vector<int>&)> vibrate;
    // Speech engine: cancel what is being said, then say `text` (zh-CN, rate 1.05).
    std::function<void(const std::string&)> say;

    // Program log.
    std::function<void(const LogLine&)> log;

    // Game controllers; polled at most every 250 ms.
    std::function<std::optional<ControllerButton>()> pollController;

    // Live vitals broadcast; present only when the channel is open.
    std::function<void(const Json& message)> broadcast;

    // Mistake catalogue and book.
    std::function<std::optional<std::string>(const std::string& id)> mistakeTitle;
    std::function<void(const std::string& id)> addToMistakeBook;
    std::function<int()> dueMistakeCards;

    // History and mastery: the number of cases whose mastery was corrected.
    std::function<int()> reconcileMastery;
    // Records the result of the run that just ended (history, mastery, streak, achievements).
    std::function<void(AppShell&)> recordResult;

    // Tutorial and guided steps: the tutorial's steps for a rhythm (the
    // default list for an empty key), and the guided steps of a case (a free
    // run's stand-in case when no case is selected).
    std::function<std::vector<Json>(const std::string& rhythmKey)> tutorialSteps;
    std::function<std::vector<Json>(const content::CaseDef& caseDef)> guidedSteps;
    // Advances the running tutorial by dt and tests its current step.
    std::function<void(AppShell&, double dt)> tutorialFrame;
    // Places the tutorial highlight (true) or removes it (false).
    std::function<void(bool place)> tutorialHighlight;

    // Keyboard shortcuts: installed once on the shell's root widget; the
    // first-run hint is shown at every start.
    std::function<void(AppShell&, QWidget* root)> installShortcuts;
    std::function<void()> showShortcutHint;

    // Run modes and saving, for the screens' buttons.
    RunModes modes;
    // The learner's record as the screens read it; none answers "not known".
    std::shared_ptr<const ProgressSource> progress;
};

}  // namespace orv::ui
