#pragma once

#include "monitor/core/audio_engine.h"
#include "ui/shell_services.h"
#include "ui/sound_settings.h"

#include <functional>

namespace orv::ui {

// The shell's sound hooks served by the AudioEngine: each cue becomes the
// engine operation it names, the settings become its levels and haptics, and
// the speaking voice follows master × voice. The charging sound's stop handle
// and the automatic unlock's canceller are kept here.
class SoundCues {
  public:
    explicit SoundCues(monitor::AudioEngine& engine, std::function<void(double)> speechVolume = {});

    void cue(SoundCue cue, double arg);
    void apply(const SoundSettings& settings);
    AudioStatus status() const;
    // The top bar's button: mute; or unmute and try to resume a suspended output.
    void setMuted(bool muted);

  private:
    void updateSpeech();

    monitor::AudioEngine& engine_;
    std::function<void(double)> speechVolume_;
    monitor::ChargeHandle charge_;
    std::function<void()> stopAutoUnlock_;
};

// Points the shell's sound hooks at `cues`, which must outlive the shell.
void bindSoundHooks(ShellServices& services, SoundCues& cues);

}  // namespace orv::ui
