/*
 * Writes mono float samples to disk as a 16-bit PCM WAV file. It writes the 44-byte RIFF header
 * field by field through put(), then converts the samples to int16 with monitor::encodeSamples and
 * writes each one as two bytes.
 */
#include "tools/orv-sound/wav_file.h"

#include <cstdint>
#include <fstream>

#include "monitor/core/audio_format.h"

namespace orv::sound {

namespace {

// Writes the low `bytes` bytes of value, least significant first; for example 44100 (0x0000AC44)
// with bytes 4 goes out as 44 AC 00 00.
void put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    // Each mono 16-bit sample takes two bytes; for example 48000 samples make 96000 data bytes.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk with
    // its header and 8 of the data chunk header, which makes 36, plus the data.
    put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);  // format chunk size
    put(out, 1, 2);   // PCM
    put(out, 1, 2);   // mono
    put(out, static_cast<std::uint32_t>(sampleRate), 4);
    put(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes per second
    put(out, 2, 2);                                           // bytes per frame
    put(out, 16, 2);                                          // bits per sample
    out.write("data", 4);
    put(out, dataBytes, 4);
    // Little-endian 16-bit, as the format wants.
    std::vector<std::int16_t> pcm(samples.size());
    monitor::encodeSamples(samples.data(), samples.size(), 1, monitor::SampleEncoding::Int16, pcm.data());
    for (const std::int16_t s : pcm)
        put(out, static_cast<std::uint16_t>(s), 2);
    // Flushing before the check lets a write that fails after the file opened still return false.
    out.flush();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace orv::sound
