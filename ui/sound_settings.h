#pragma once

#include "common/json.h"
#include "monitor/core/audio_levels.h"

namespace orv::storage {
class KeyValueStore;
}

namespace orv::ui {

// Volumes of the sound channels, each 0..1: the levels the sound engine plays at.
using SoundVolumes = monitor::AudioLevels;

// Sound and feedback preferences of the learner ("orv.settings.v1").
struct SoundSettings {
    SoundVolumes volumes;
    bool haptics = true;
    bool tts = false;  // spoken announcements
    bool operator==(const SoundSettings&) const = default;
};

// Stored volumes override the defaults one channel at a time; a member of the
// wrong type, or a record that is missing or does not parse, keeps the default.
SoundSettings soundSettingsFromJson(const Json& record);
SoundSettings readSoundSettings(const storage::KeyValueStore& store);
Json soundSettingsToJson(const SoundSettings& settings);
void writeSoundSettings(storage::KeyValueStore& store, const SoundSettings& settings);

}  // namespace orv::ui
