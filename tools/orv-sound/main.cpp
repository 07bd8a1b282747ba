// orv-sound: renders the bedside sounds of a JSON script to a 16-bit mono WAV
// file, or plays them on the default sound device, and prints the vibrations
// the sounds asked for.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "common/json.h"
#include "tools/orv-sound/sound_play.h"
#include "tools/orv-sound/sound_script.h"
#include "tools/orv-sound/wav_file.h"

namespace {

constexpr const char* kUsage = "usage: orv-sound SCRIPT.json OUT.wav   or   orv-sound --play SCRIPT.json";

// A path of "-" reads all of standard input and always succeeds. A file is read in binary so its
// bytes reach the parser unchanged; only a failed open reports false.
bool readText(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly two arguments are accepted. With --play first, the second argument is the script;
    // otherwise the first is the script and the second is the WAV path.
    const bool play = argc == 3 && std::string(argv[1]) == "--play";
    if (argc != 3) {
        std::cerr << kUsage << "\n";
        return 2;
    }
    const std::string scriptPath = play ? argv[2] : argv[1];
    std::string text;
    if (!readText(scriptPath, text)) {
        std::cerr << "orv-sound: cannot read " << scriptPath << "\n";
        // Usage and input errors exit with 2; only a failed WAV write exits with 1.
        return 2;
    }
    std::string error;
    const auto json = orv::parseJson(text, &error);
    if (!json) {
        std::cerr << "orv-sound: the script is not JSON: " << error << "\n";
        return 2;
    }
    const auto script = orv::sound::readSoundScript(*json, error);
    if (!script) {
        std::cerr << "orv-sound: " << error << "\n";
        return 2;
    }
    if (play) {
        // Playing prints the engine's final state with the vibrations, while rendering prints only
        // the vibrations, after the file is written.
        std::cout << orv::toJsonText(orv::sound::playSoundScript(*script), 2) << "\n";
        return 0;
    }
    const orv::sound::SoundRender render = orv::sound::renderSoundScript(*script);
    if (!orv::sound::writeWav(argv[2], render.samples, static_cast<int>(script->sampleRate), error)) {
        std::cerr << "orv-sound: " << error << "\n";
        return 1;
    }
    std::cout << orv::toJsonText(orv::sound::vibrationsToJson(render.vibrations), 2) << "\n";
    return 0;
}
