/*
 * Turns the shell's sound hooks into AudioEngine calls. bindSoundHooks stores lambdas that hold a
 * SoundCues by reference, so every cue, settings change, status query and mute toggle reaches the
 * engine through this object. cue maps each SoundCue to one engine operation and reads arg as a
 * flag, a level or a mode. apply and setMuted also pass the engine's speech volume to the optional
 * callback. The object keeps the charging sound's handle and the auto-unlock canceller, so a later
 * ChargeStop or ArmUnlock acts on what an earlier call started.
 */
#include "ui/sound_cues.h"

namespace orv::ui {

namespace {

// Any arg other than the two beep constants, 0 included, turns the ECG beep off.
monitor::EcgBeepMode beepMode(double arg) {
    if (arg == kEcgBeepBeat) return monitor::EcgBeepMode::Beep;
    if (arg == kEcgBeepSiren) return monitor::EcgBeepMode::Siren;
    return monitor::EcgBeepMode::None;
}

}  // namespace

SoundCues::SoundCues(monitor::AudioEngine& engine, std::function<void(double)> speechVolume)
    : engine_(engine), speechVolume_(std::move(speechVolume)) {}

void SoundCues::cue(SoundCue cue, double arg) {
    monitor::AudioEngine& e = engine_;
    // Toggle cues read any nonzero arg as on; for example, VentHum with 0.5 turns the hum on.
    const bool on = arg != 0;
    switch (cue) {
        case SoundCue::Unlock:
            e.unlock();
            return;
        case SoundCue::ArmUnlock:
            // The previous auto-unlock wiring is cancelled before wiring again, so repeated
            // ArmUnlock cues leave only the latest one active.
            if (stopAutoUnlock_) stopAutoUnlock_();
            stopAutoUnlock_ = e.wireAutoUnlock();
            return;
        case SoundCue::StartAlarm:
            // Only arg 2 selects alarm level 2; every other value, 0 included, falls back to level
            // 1.
            e.startAlarm(arg == 2 ? 2 : 1);
            return;
        case SoundCue::StopAlarm:
            e.stopAlarm();
            return;
        case SoundCue::VentHum:
            e.setVentHum(on);
            return;
        case SoundCue::Paper:
            e.setPaper(on);
            return;
        case SoundCue::RoomTone:
            e.setRoomTone(on);
            return;
        case SoundCue::EcgBeep:
            e.setEcgBeep(beepMode(arg));
            return;
        case SoundCue::VentBreath:
            e.ventBreath();
            return;
        case SoundCue::Beat:
            e.beat();
            return;
        case SoundCue::Shock:
            e.shock();
            return;
        case SoundCue::Interference:
            e.interference();
            return;
        case SoundCue::Thump:
            e.thump();
            return;
        case SoundCue::Tear:
            e.tear();
            return;
        case SoundCue::IoSnap:
            e.ioSnap();
            return;
        case SoundCue::ChargeStart:
            // The new handle replaces the old one without stopping it, so ChargeStop stops only
            // the most recent charge.
            charge_ = e.charge(arg);
            return;
        case SoundCue::ChargeStop:
            charge_.stop();
            return;
        case SoundCue::ChargeReady:
            e.chargeReady();
            return;
        case SoundCue::Outcome:
            e.outcome(on);
            return;
        case SoundCue::SuspendForBackground:
            e.suspendForBackground();
            return;
        case SoundCue::ResumeFromBackground:
            e.resumeFromBackground();
            return;
    }
}

// The engine's speech volume depends on these levels, so the voice is refreshed after the volumes
// are set.
void SoundCues::apply(const SoundSettings& settings) {
    const SoundVolumes& v = settings.volumes;
    engine_.setVolumes({v.master, v.alarm, v.action, v.ambient, v.ecg, v.voice});
    engine_.setHaptics(settings.haptics);
    updateSpeech();
}

AudioStatus SoundCues::status() const {
    return AudioStatus{engine_.muted(), engine_.state() == monitor::AudioState::Running};
}

void SoundCues::setMuted(bool muted) {
    engine_.setMuted(muted);
    // Unmuting also tries to resume output the engine may have suspended; muting only sets the
    // flag.
    if (!muted) engine_.tryResume();
    updateSpeech();
}

void SoundCues::updateSpeech() {
    // With no callback given, changes to the speech volume go nowhere.
    if (speechVolume_) speechVolume_(engine_.speechVolume());
}

void bindSoundHooks(ShellServices& services, SoundCues& cues) {
    services.sound = [&cues](SoundCue cue, double arg) { cues.cue(cue, arg); };
    services.applySoundSettings = [&cues](const SoundSettings& settings) { cues.apply(settings); };
    services.audioStatus = [&cues] { return cues.status(); };
    services.setAudioMuted = [&cues](bool muted) { cues.setMuted(muted); };
}

}  // namespace orv::ui
