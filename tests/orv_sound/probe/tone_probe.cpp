// tone_probe FILE.wav HZ: exits 0 when the loudest 20 ms of a 16-bit mono
// WAV recording are a tone of HZ (within 2 %), else 1; prints what it found.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tone_probe FILE.wav HZ\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const double want = std::atof(argv[2]);
    // The samples follow the "data" chunk's header; a recorder stopped by a
    // signal may leave its size unset, so everything after it is read.
    std::size_t at = 12;
    int rate = 0;
    while (at + 8 <= bytes.size() && std::memcmp(&bytes[at], "data", 4) != 0) {
        std::uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 16 <= bytes.size())
            std::memcpy(&rate, &bytes[at + 12], 4);
        at += 8 + size;
    }
    at += 8;
    if (at >= bytes.size() || rate <= 0) {
        std::printf("no samples in %s\n", argv[1]);
        return 1;
    }
    std::vector<double> x;
    for (std::size_t i = at; i + 1 < bytes.size(); i += 2) {
        std::int16_t s = 0;
        std::memcpy(&s, &bytes[i], 2);
        x.push_back(s / 32768.0);
    }
    const std::size_t window = static_cast<std::size_t>(rate / 50);
    double bestRms = 0;
    std::size_t best = 0;
    for (std::size_t start = 0; start + window <= x.size(); start += window / 4) {
        double sum = 0;
        for (std::size_t i = start; i < start + window; ++i)
            sum += x[i] * x[i];
        const double rms = std::sqrt(sum / static_cast<double>(window));
        if (rms > bestRms) {
            bestRms = rms;
            best = start;
        }
    }
    std::vector<double> ups;
    for (std::size_t i = best + 1; i < best + window && i < x.size(); ++i) {
        if (x[i - 1] < 0 && x[i] >= 0)
            ups.push_back(static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]));
    }
    const double hz =
        ups.size() > 1 ? (static_cast<double>(ups.size()) - 1) * rate / (ups.back() - ups.front()) : 0;
    std::printf("recorded %.2f s; loudest 20 ms at %.3f s: rms %.4f, %.1f Hz\n",
                static_cast<double>(x.size()) / rate, static_cast<double>(best) / rate, bestRms, hz);
    return bestRms > 0.01 && std::abs(hz - want) < 0.02 * want ? 0 : 1;
}
