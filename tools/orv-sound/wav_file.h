#pragma once

#include <string>
#include <vector>

namespace orv::sound {

// Writes mono samples as a 16-bit PCM WAV file; samples beyond full scale
// saturate. False, with the reason in `error`, when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error);

}  // namespace orv::sound
