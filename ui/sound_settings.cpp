/*
 * Converts the learner's sound preferences between SoundSettings and the JSON record kept under
 * the settings key. Reading starts from the defaults and takes only members that are well typed.
 * Writing emits all six volumes plus haptics and tts, so a written record reads back in full.
 */
#include "ui/sound_settings.h"

#include "storage/keys.h"
#include "storage/store_access.h"

namespace orv::ui {

namespace {

// Returns the stored number, or fallback when the key is absent or not numeric; for example,
// "ecg": "loud" keeps the default ECG level. Numbers are taken as stored.
double volumeOr(const Json& volumes, const char* key, double fallback) {
    const auto found = volumes.find(key);
    return found != volumes.end() && found->is_number() ? found->get<double>() : fallback;
}

}  // namespace

SoundSettings soundSettingsFromJson(const Json& record) {
    SoundSettings s;
    // A record that is not an object, such as null or an array, yields all defaults.
    if (!record.is_object()) return s;
    if (const auto v = record.find("volumes"); v != record.end() && v->is_object()) {
        s.volumes.master = volumeOr(*v, "master", s.volumes.master);
        s.volumes.alarm = volumeOr(*v, "alarm", s.volumes.alarm);
        s.volumes.action = volumeOr(*v, "action", s.volumes.action);
        s.volumes.ambient = volumeOr(*v, "ambient", s.volumes.ambient);
        s.volumes.ecg = volumeOr(*v, "ecg", s.volumes.ecg);
        s.volumes.voice = volumeOr(*v, "voice", s.volumes.voice);
    }
    s.haptics = jsonBool(record, "haptics", s.haptics);
    s.tts = jsonBool(record, "tts", s.tts);
    return s;
}

SoundSettings readSoundSettings(const storage::KeyValueStore& store) {
    // An empty object is the fallback record, and it parses to all defaults.
    return soundSettingsFromJson(storage::readJsonOr(store, storage::keys::kSettings, Json::object()));
}

Json soundSettingsToJson(const SoundSettings& s) {
    Json volumes = Json::object();
    volumes["master"] = s.volumes.master;
    volumes["alarm"] = s.volumes.alarm;
    volumes["action"] = s.volumes.action;
    volumes["ambient"] = s.volumes.ambient;
    volumes["ecg"] = s.volumes.ecg;
    volumes["voice"] = s.volumes.voice;
    Json record = Json::object();
    record["volumes"] = std::move(volumes);
    record["haptics"] = s.haptics;
    record["tts"] = s.tts;
    return record;
}

void writeSoundSettings(storage::KeyValueStore& store, const SoundSettings& settings) {
    storage::writeJson(store, storage::keys::kSettings, soundSettingsToJson(settings));
}

}  // namespace orv::ui
