// The newest R wave the ECG trace has reached, which the QRS tone follows.
#include "monitor/core/waveform_generator.h"

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "waveform_test_support.h"

namespace orv::monitor {
namespace {

TEST(WaveformBeatsDrawn, OnlyRWavesTheSamplesHaveReached) {
    StdRandomSource random(3);
    WaveformGenerator gen(random);
    WaveformInputs in = testing::sinusInputs();
    in.hr = 60;
    EXPECT_FALSE(gen.lastBeatDrawn());
    gen.update(0.3, in);
    // Beats are scheduled ahead of the trace; none is drawn before 0.35 s.
    ASSERT_FALSE(gen.beats().empty());
    EXPECT_FALSE(gen.lastBeatDrawn());
    gen.update(0.1, in);
    ASSERT_TRUE(gen.lastBeatDrawn());
    EXPECT_DOUBLE_EQ(*gen.lastBeatDrawn(), 0.35);
    gen.update(0.9, in);
    EXPECT_DOUBLE_EQ(*gen.lastBeatDrawn(), 0.35);
    gen.update(0.1, in);
    EXPECT_DOUBLE_EQ(*gen.lastBeatDrawn(), 1.35);
    gen.reset();
    EXPECT_FALSE(gen.lastBeatDrawn());
}

}  // namespace
}  // namespace orv::monitor
