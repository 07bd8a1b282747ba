// The shell's main loop: one pass per display refresh, the visibility
// handling and the rate-limited steps of a frame on the game screen.

#include "ui/app_shell.h"

#include "common/clock.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "content/case_json.h"
#include "content/rhythms.h"
#include "storage/autosave.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {

// Caps the simulated step. For example, a 500 ms stall advances the run by only 0.08 s.
constexpr double kMaxStepSeconds = 0.08;
// The intervals below are in frame-clock milliseconds. Each step runs only once strictly more than
// its interval has passed since its last run.
constexpr double kAutosaveMs = 10000;
constexpr double kControllerMs = 250;
constexpr double kBroadcastMs = 500;
constexpr double kToolsMs = 1000;
constexpr double kVibrateGapMs = 2000;
constexpr double kAlarmSpeechGapMs = 12000;
constexpr double kReleaseAfterMs = 140;
constexpr double kVibrateDelayMs = 30;
constexpr double kResumeNoteSeconds = 3;

}  // namespace

void AppShell::requestNextFrame() {
    // No frames arrive while the window is hidden; the run stands still.
    if (visible_) frames_.requestFrame();
}

void AppShell::frame(double now) {
    if (!visible_) return;
    // For example, now 1016.7 and previous 1000 give 0.0167 s. A clock that appears to go back
    // gives 0.
    const double dt = std::min(kMaxStepSeconds, std::max(0.0, now - prevFrameAt_) / 1000.0);
    prevFrameAt_ = now;
    if (state_.screen == "game") {
        gameFrame(dt, now);
    } else {
        idleFrame();
    }
    // Each frame asks for the next, which keeps the loop running while the window is visible;
    // setWindowVisible restarts it after hiding.
    requestNextFrame();
    emit frameDone();
}

// Silences the ambience loops and the alarm. Resetting prevSounding_ makes an alarm that is
// already active on return to the game screen be announced again.
void AppShell::idleFrame() {
    sound(SoundCue::RoomTone, 0);
    sound(SoundCue::Paper, 0);
    sound(SoundCue::VentHum, 0);
    sound(SoundCue::EcgBeep, kEcgBeepNone);
    sound(SoundCue::StopAlarm);
    setMark("alarm-tier2", false);
    prevSounding_ = false;
}

void AppShell::gameFrame(double dt, double now) {
    // The tick, events and snapshot come first, because everything below reads snap_ and so sees
    // this tick's values.
    run_->tick(dt);
    drainEvents();
    refreshSnapshot();
    // The outcome may just have left the game screen; the rest of the frame
    // would restart the alarm the outcome stopped.
    if (state_.screen != "game") {
        idleFrame();
        return;
    }

    // Checking the open overlay keeps the branch dialog from being reopened every frame.
    if (run_->pendingBranch && overlay_ != "branch") openOverlay("branch");

    if (monitor_.frame) monitor_.frame(dt, snap_);

    autosaveStep(now);
    controllerStep(now);
    broadcastStep(now);

    // The tool reports are rebuilt at most once a second.
    if (now - lastToolsAt_ > kToolsMs) {
        lastToolsAt_ = now;
        state_.tools.gas = run_->gasReport();
        state_.tools.mec = run_->mechanicsReport();
        state_.tools.kecg = run_->potassiumEcgNow();
        state_.tools.acidBase = run_->acidBaseReport();
        state_.tools.elec = run_->electrolyteReport();
    }

    if (state_.tutorial.active) {
        state_.tutorial.t += dt;
        if (services_.tutorialFrame) services_.tutorialFrame(*this, dt);
        if (services_.tutorialHighlight) services_.tutorialHighlight(true);
    } else if (services_.tutorialHighlight) {
        services_.tutorialHighlight(false);
    }

    alarmStep(now);
    ambienceStep(now);
}

void AppShell::alarmStep(double now) {
    const AlarmState alarm = run_->alarmState();
    // The alarm sounds only with pads attached, at least one reason, and not muted.
    const bool sounding = snap_.pads && !alarm.reasons.empty() && !alarm.muted;
    if (sounding) {
        sound(SoundCue::StartAlarm, alarm.tier);
        // Vibration happens at most every 2 s: three pulses for tier 2, one otherwise, sent 30 ms
        // later through a timer.
        if (state_.sound.haptics && now - lastVibrateAt_ > kVibrateGapMs) {
            lastVibrateAt_ = now;
            const std::vector<int> pattern =
                alarm.tier == 2 ? std::vector<int>{40, 60, 40} : std::vector<int>{25};
            after(kVibrateDelayMs, [this, pattern] {
                if (services_.vibrate) services_.vibrate(pattern);
            });
        }
        // Speech happens at most every 12 s and reads the first one or two reasons.
        if (state_.sound.tts && now - lastAlarmSpeechAt_ > kAlarmSpeechGapMs) {
            lastAlarmSpeechAt_ = now;
            std::string reasons = alarm.reasons[0];
            if (alarm.reasons.size() > 1) reasons += "，" + alarm.reasons[1];
            speak("监护报警：" + reasons);
        }
    } else {
        sound(SoundCue::StopAlarm);
    }

    const std::string name = rhythmName(snap_.rhythm);
    // The empty name before the first game frame keeps the starting rhythm from being announced as
    // a change.
    if (!prevRhythmName_.empty() && name != prevRhythmName_) announce("病情变化：" + name);
    prevRhythmName_ = name;
    // The announcement comes only when the alarm starts sounding, not on every frame it sounds.
    if (sounding && !prevSounding_) announce("监护报警：" + alarm.reasons[0], true);
    prevSounding_ = sounding;

    setMark("alarm-tier2", sounding && alarm.tier == 2);
}

void AppShell::ambienceStep(double now) {
    sound(SoundCue::VentHum, snap_.vent && visible_ ? 1 : 0);
    sound(SoundCue::Paper, snap_.pads && visible_ ? 1 : 0);
    sound(SoundCue::RoomTone, 1);
    // The breath interval is 60000 / rr. For example, rr 12 gives one breath every 5000 ms. A rate
    // of 2 or less plays no breaths.
    if (snap_.vent && snap_.rr > 2 && now - lastBreathAt_ > 60000.0 / snap_.rr) {
        lastBreathAt_ = now;
        sound(SoundCue::VentBreath);
    }
    if (!snap_.pads) {
        sound(SoundCue::EcgBeep, kEcgBeepNone);
    } else {
        const content::RhythmInfo* info = content::findRhythm(snap_.rhythm);
        // An unknown rhythm, or one that is not pulsatile, gets the siren beep.
        sound(SoundCue::EcgBeep, info && info->pulsatile ? kEcgBeepBeat : kEcgBeepSiren);
    }
}

void AppShell::autosaveStep(double now) {
    if (now - lastAutosaveAt_ <= kAutosaveMs) return;
    lastAutosaveAt_ = now;
    Json data = run_->toJSON();
    storage::attachPatient(data, content::patientToJson(state_.patient));
    // A run without a case id is saved under the rhythm key.
    const std::string caseId = run_->caseId.empty() ? state_.rhythmKey : run_->caseId;
    storage::writeAutosave(store_, wall_, caseId, run_->t, data);
}

void AppShell::controllerStep(double now) {
    if (now - lastPollAt_ <= kControllerMs) return;
    lastPollAt_ = now;
    if (!services_.pollController) return;
    const std::optional<ControllerButton> button = services_.pollController();
    if (!button) return;
    switch (*button) {
        case ControllerButton::Press:
            act([](CaseRun& run) { run.press(); });
            // The press is released 140 ms later, so one button press makes one compression.
            after(kReleaseAfterMs, [this] { act([](CaseRun& run) { run.releaseCpr(); }); });
            break;
        case ControllerButton::Shock:
            // The first shock press starts charging; a press once charging is ready delivers the
            // shock.
            act([](CaseRun& run) {
                if (run.chargeReady) {
                    run.defibrillate();
                } else {
                    run.startCharge();
                }
            });
            break;
        case ControllerButton::Drug:
            act([](CaseRun& run) { run.giveDrug("epi"); });
            break;
    }
}

void AppShell::broadcastStep(double now) {
    // The broadcast is sent only while broadcasting, with a broadcast service, at most every 500
    // ms.
    if (!state_.broadcasting || !services_.broadcast || now - lastBroadcastAt_ <= kBroadcastMs) return;
    lastBroadcastAt_ = now;
    Json payload = Json::object();
    payload["t"] = snap_.t;
    payload["hr"] = snap_.hr;
    payload["sbp"] = snap_.sbp;
    payload["dbp"] = snap_.dbp;
    payload["spo2"] = snap_.spo2;
    payload["etco2"] = snap_.etco2;
    payload["rhythm"] = rhythmName(snap_.rhythm);
    payload["caseName"] = state_.selectedCase ? state_.selectedCase->name : rhythmName(state_.rhythmKey);
    // "at" is wall-clock epoch time, while "t" is the run's own time.
    payload["at"] = epochMs();
    Json message = Json::object();
    message["type"] = "live";
    message["payload"] = std::move(payload);
    services_.broadcast(message);
}

void AppShell::setWindowVisible(bool visible) {
    // Repeating the current visibility changes nothing, so hiddenAt_ is not reset.
    if (visible == visible_) return;
    visible_ = visible;
    const double now = frames_.nowMs();
    if (!visible) {
        hiddenAt_ = now;
        sound(SoundCue::SuspendForBackground);
        if (services_.tutorialHighlight) services_.tutorialHighlight(false);
        return;
    }
    // Frames stop while hidden, so game time did not advance. For example, 2.5 s rounds to 3 and a
    // note is shown, while 2.4 s rounds to 2 and none is.
    const double seconds = roundHalfUp((now - hiddenAt_) / 1000.0);
    sound(SoundCue::ResumeFromBackground);
    if (services_.tutorialHighlight && state_.tutorial.active) services_.tutorialHighlight(true);
    if (state_.screen == "game") {
        if (seconds >= kResumeNoteSeconds) {
            std::string text = "已从后台恢复：游戏时间冻结了 " + jsNumber(seconds) + " 秒";
            if (run_->labDrawing) text += "，血常规读条已暂停并继续";
            run_->addNote(text, "info");
            toast(text, "info");
        }
        if (snap_.vent) sound(SoundCue::VentHum, 1);
    }
    // Frames resume only once the shell has started.
    if (started_) requestNextFrame();
}

void AppShell::windowResized() {
    if (state_.tutorial.active && services_.tutorialHighlight) services_.tutorialHighlight(true);
}

void AppShell::showShockFlash() {
    // Cancelling the previous timer makes repeated shocks keep the flash on until 700 ms after the
    // latest one, with a single false emitted at the end.
    cancel(flashTimer_);
    flashUntil_ = frames_.nowMs() + 700;
    flashTimer_ = after(700, [this] {
        flashTimer_ = 0;
        flashUntil_.reset();
        emit shockFlashChanged(false);
    });
    emit shockFlashChanged(true);
}

}  // namespace orv::ui
