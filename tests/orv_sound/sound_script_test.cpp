// orv-sound's scripts: what they may say, what they render, the WAV written.
#include "tools/orv-sound/sound_script.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/orv-sound/wav_file.h"

namespace orv::sound {
namespace {

// Parses the text and hands it to readSoundScript; a rejected script fails the calling test with
// the reader's message but still returns a default SoundScript, so the test keeps running and
// reports its later checks too.
SoundScript read(const std::string& text) {
    std::string error;
    const auto script = readSoundScript(Json::parse(text), error);
    EXPECT_TRUE(script.has_value()) << error;
    return script.value_or(SoundScript{});
}

// Each script must be rejected, and its error must contain the given phrase as a substring, so a
// message may carry more context around it; step numbers count from 1, as the second step's error
// shows.
TEST(SoundScript, MalformedScriptsSayWhatIsWrong) {
    const struct {
        const char* script;
        const char* says;
    } cases[] = {
        {R"([])", "the script must be an object"},
        {R"({"steps": 3})", "\"steps\" must be a list"},
        {R"({"steps": [], "volume": 1})", "unknown member \"volume\""},
        {R"({"sampleRate": 1000, "steps": []})", "\"sampleRate\" must be a number from 8000 to 192000"},
        {R"({"sampleRate": 44100.5, "steps": []})", "whole number"},
        {R"({"seconds": -1, "steps": []})", "\"seconds\" must be a number from 0 to 600"},
        {R"({"steps": [{"at": 0}]})", "step 1: \"op\" must be the name of an operation"},
        {R"({"steps": [{"op": "fly"}]})", "step 1: unknown op \"fly\""},
        {R"({"steps": [{"op": "beat"}, {"op": "startAlarm", "args": ["loud"]}]})",
         "step 2: startAlarm: argument 1 must be a number"},
        {R"({"steps": [{"op": "setMuted"}]})", "setMuted: argument 1 must be true or false"},
        {R"({"steps": [{"op": "shock", "args": [1]}]})", "shock: takes at most 0 arguments"},
        {R"({"steps": [{"op": "beat", "repeat": 1.5}]})", "\"repeat\" must be a whole number"},
        {R"({"steps": [{"op": "beat", "when": 1}]})", "step 1: unknown member \"when\""},
        {R"({"steps": [{"op": "tone", "args": [{"from": 440}]}]})", "\"from\" and \"duration\" are required"},
        {R"({"steps": [{"op": "tone", "args": [{"from": 440, "duration": 1, "wave": "organ"}]}]})",
         "unknown waveform \"organ\""},
        {R"({"steps": [{"op": "noiseBurst", "args": [0.3, "notch", 1800]}]})", "unknown filter \"notch\""},
        {R"({"steps": [{"op": "setVolumes", "args": [{"loud": 1}]}]})", "unknown level \"loud\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readSoundScript(Json::parse(c.script), error).has_value()) << c.script;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.script << " said: " << error;
    }
}

// The alarm step with repeat 3 and every 0.5 expands to calls at 0, 0.5 and 1; together with the
// shock at 1 that makes four calls, sorted by time.
TEST(SoundScript, RepeatsAreSpelledOutInTimeOrder) {
    const SoundScript s = read(R"({"steps": [{"at": 1, "op": "shock"},
        {"at": 0, "op": "startAlarm", "args": [2], "repeat": 3, "every": 0.5}]})");
    ASSERT_EQ(s.calls.size(), 4u);
    const double at[] = {0, 0.5, 1, 1};
    // Calls due together keep the script's order: the shock's step comes first.
    const char* op[] = {"startAlarm", "startAlarm", "shock", "startAlarm"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.calls[i].at, at[i]);
        EXPECT_EQ(s.calls[i].op, op[i]);
    }
    EXPECT_EQ(s.seconds, 3);  // two seconds after the last call, when not given
    // No sampleRate was given, so the script takes 48000.
    EXPECT_EQ(s.sampleRate, 48000);
}

// At 24000 Hz, 2 seconds give 48000 samples. The beat at 0.5 s falls on sample 12000, and samples
// 12000 to 14400 cover the 0.1 s after it. Setting the beep mode at time 0 must leave the first
// half second silent.
TEST(SoundScript, RendersTheSoundsAndTheirVibrations) {
    const SoundScript s = read(R"({"sampleRate": 24000, "seconds": 2, "steps": [
        {"op": "setEcgBeep", "args": ["beep"]}, {"at": 0.5, "op": "beat"},
        {"at": 1, "op": "chargeReady"}, {"at": 1.2, "op": "setHaptics", "args": [false]},
        {"at": 1.5, "op": "shock"}]})");
    const SoundRender r = renderSoundScript(s);
    ASSERT_EQ(r.samples.size(), 48000u);
    double before = 0;
    double beep = 0;
    for (std::size_t i = 0; i < 12000; ++i)
        before = std::max(before, static_cast<double>(std::abs(r.samples[i])));
    for (std::size_t i = 12000; i < 14400; ++i)
        beep = std::max(beep, static_cast<double>(std::abs(r.samples[i])));
    EXPECT_EQ(before, 0);
    EXPECT_NEAR(beep, 0.12 * 0.9, 0.005);
    // One vibration at 1.03 s is expected and nothing later, so neither haptics being turned off
    // at 1.2 s nor the shock at 1.5 s adds an entry.
    const Json out = vibrationsToJson(r.vibrations);
    EXPECT_EQ(toJsonText(out), R"({"vibrations":[{"t":1.03,"pattern":[30,40,30]}]})");
}

// The default 48000 Hz over 2 s gives 96000 samples. Sample 72000 is 1.5 s: just before it the
// charge still sounds, and from 0.1 s after it (4800 samples) everything is zero. The second
// stopCharge at 1.6 s has no charge to end and must neither fail nor add sound.
TEST(SoundScript, StopChargeEndsTheLastCharge) {
    const SoundRender r = renderSoundScript(read(
        R"({"seconds": 2, "steps": [{"op": "charge", "args": [1]}, {"at": 1.5, "op": "stopCharge"},
            {"at": 1.6, "op": "stopCharge"}]})"));
    ASSERT_EQ(r.samples.size(), 96000u);
    EXPECT_GT(std::abs(r.samples[72000 - 10]), 0.0f);
    for (std::size_t i = 72000 + 4800; i < r.samples.size(); ++i)
        ASSERT_EQ(r.samples[i], 0.0f) << i;
}

// Four samples at two bytes each give 8 data bytes after the 44-byte header, and the RIFF size is
// 36 + 8 = 44.
TEST(SoundScript, WavHoldsSixteenBitMonoThatSaturates) {
    const auto path = std::filesystem::temp_directory_path() / "orv_sound_test.wav";
    std::string error;
    ASSERT_TRUE(writeWav(path.string(), {0.5f, 2.0f, -3.0f, -1.0f}, 44100, error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    EXPECT_EQ(u32(4), 44u);      // RIFF size: everything after its header
    EXPECT_EQ(u32(24), 44100u);  // rate
    EXPECT_EQ(u32(40), 8u);      // data bytes
    std::int16_t s[4];
    std::memcpy(s, bytes.data() + 44, 8);
    // 0.5 × 32768 = 16384.
    EXPECT_EQ(s[0], 16384);
    EXPECT_EQ(s[1], 32767);  // beyond full scale: clipped, not wrapped
    // Negative values beyond full scale, and -1.0 itself, come out as -32767 rather than -32768,
    // so both signs clip to the same magnitude.
    EXPECT_EQ(s[2], -32767);
    EXPECT_EQ(s[3], -32767);
    // A path in a missing directory must fail and report "cannot write" through the error string.
    EXPECT_FALSE(writeWav("/nonexistent-dir/x.wav", {0.0f}, 48000, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

#ifdef ORV_SOUND_PATH
// The program: exit 2 and one line on stderr for a bad script, 0 otherwise.
// Runs the program on `script`; its exit status and what it wrote on stderr.
std::pair<int, std::string> runProgram(const std::string& script, const std::string& out) {
    const auto dir = std::filesystem::temp_directory_path();
    const auto scriptPath = dir / "orv_sound_script.json";
    const auto errPath = dir / "orv_sound_stderr.txt";
    // The script goes to a fixed temp path that is reused on every call.
    std::ofstream(scriptPath) << script;
    // The program gets the script path and the output path as its two arguments; its stdout is
    // discarded and its stderr is captured in a file to be read back.
    const int status = std::system((std::string(ORV_SOUND_PATH) + " " + scriptPath.string() + " " + out +
                                    " >/dev/null 2>" + errPath.string())
                                       .c_str());
    std::ifstream errFile(errPath);
    const std::string err((std::istreambuf_iterator<char>(errFile)), std::istreambuf_iterator<char>());
    std::filesystem::remove(scriptPath);
    std::filesystem::remove(errPath);
    // std::system returns a wait status, so it is decoded with WIFEXITED and WEXITSTATUS, and a
    // run ended any other way reports -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

TEST(SoundProgram, ExitsTwoWithOneLineOnBadInput) {
    const auto wav = (std::filesystem::temp_directory_path() / "orv_sound_program.wav").string();
    // The three inputs are unparsable JSON, a script with an unknown op, and an empty file.
    for (const char* bad : {"{not json", R"({"steps":[{"op":"fly"}]})", ""}) {
        const auto [status, err] = runProgram(bad, wav);
        EXPECT_EQ(status, 2) << bad;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // Half a second at the default 48000 Hz is 24000 samples of two bytes, so the file must be
    // 48000 data bytes plus the 44-byte header.
    const auto [status, err] = runProgram(R"({"seconds": 0.5, "steps": [{"op": "thump"}]})", wav);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(std::filesystem::file_size(wav), 44u + 48000u);
    std::filesystem::remove(wav);
}
#endif

}  // namespace
}  // namespace orv::sound
