#pragma once

#include "common/json.h"

namespace orv::storage {
class KeyValueStore;
}

namespace orv::ui {

// Volumes of the sound channels, each 0..1.
struct SoundVolumes {
    double master = 0.9;
    double alarm = 1;
    double action = 1;
    double ambient = 0.7;
    double ecg = 1;
    double voice = 1;
    bool operator==(const SoundVolumes&) const = default;
};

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
