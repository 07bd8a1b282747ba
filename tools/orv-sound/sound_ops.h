#pragma once

#include <string>

#include "common/json.h"
#include "tools/orv-sound/sound_script.h"

namespace orv::sound {

// The call of engine operation `name` with `args`, checked now and run later.
// An unknown name or an unfit argument gives an empty op and the reason in `error`.
SoundOp bindSoundOp(const std::string& name, const Json& args, std::string& error);

}  // namespace orv::sound
