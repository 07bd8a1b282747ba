// Samples on their way to a device: saturation, encodings, channels, rate.
#include "monitor/core/audio_format.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace orv::monitor {
namespace {

TEST(AudioFormat, FullScaleSaturatesInEveryEncoding) {
    // A shock's sounds piled up past full scale, and a NaN.
    const std::vector<float> in = {0.5f, 1.7f, -2.5f, std::nanf("")};
    std::vector<std::int16_t> i16(4);
    encodeSamples(in.data(), in.size(), 1, SampleEncoding::Int16, i16.data());
    EXPECT_EQ(i16, (std::vector<std::int16_t>{16384, 32767, -32767, 0}));
    std::vector<std::int32_t> i32(4);
    encodeSamples(in.data(), in.size(), 1, SampleEncoding::Int32, i32.data());
    EXPECT_EQ(i32[1], 2147483647);
    EXPECT_EQ(i32[2], -2147483647);
    std::vector<std::uint8_t> u8(4);
    encodeSamples(in.data(), in.size(), 1, SampleEncoding::UInt8, u8.data());
    EXPECT_EQ(u8, (std::vector<std::uint8_t>{192, 255, 1, 128}));
    std::vector<float> f(4);
    encodeSamples(in.data(), in.size(), 1, SampleEncoding::Float, f.data());
    EXPECT_EQ(f, (std::vector<float>{0.5f, 1.0f, -1.0f, 0.0f}));
}

TEST(AudioFormat, EveryChannelGetsTheSameSample) {
    const std::vector<float> in = {0.25f, -0.5f};
    std::vector<std::int16_t> out(6);
    encodeSamples(in.data(), in.size(), 3, SampleEncoding::Int16, out.data());
    EXPECT_EQ(out, (std::vector<std::int16_t>{8192, 8192, 8192, -16384, -16384, -16384}));
}

TEST(AudioFormat, RateConversionKeepsThePitchAcrossChunks) {
    // 1 kHz rendered at 48 kHz, played on a 44.1 kHz device in uneven chunks.
    RateConverter converter(48000, 44100);
    EXPECT_FALSE(converter.identity());
    EXPECT_TRUE(RateConverter(48000, 48000).identity());
    std::vector<float> out;
    std::size_t consumed = 0;
    for (const std::size_t chunk : {1000, 37, 512, 2048, 1}) {
        const std::size_t need = converter.inputFor(chunk);
        std::vector<float> in(need);
        for (std::size_t i = 0; i < need; ++i)
            in[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 1000 * (consumed + i) / 48000.0));
        consumed += need;
        std::vector<float> part(chunk);
        converter.convert(in.data(), chunk, part.data());
        out.insert(out.end(), part.begin(), part.end());
    }
    // One sample late (the converter starts from a silent sample), else the same sine.
    for (std::size_t i = 1; i < out.size(); ++i) {
        const double t = (static_cast<double>(i) * 48000 / 44100 - 1) / 48000;
        ASSERT_NEAR(out[i], std::sin(2 * std::numbers::pi * 1000 * t), 0.01) << i;
    }
    EXPECT_NEAR(static_cast<double>(consumed), static_cast<double>(out.size()) * 48000 / 44100, 2);
}

}  // namespace
}  // namespace orv::monitor
