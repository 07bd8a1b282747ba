#pragma once

#include "common/json.h"
#include "tools/orv-sound/sound_script.h"

namespace orv::sound {

// Plays the script in real time on the system's default sound device and
// answers {"state": "running" or "none" at the end, "vibrations": [...]}.
// Needs no window; makes its own Qt application object.
Json playSoundScript(const SoundScript& script);

}  // namespace orv::sound
