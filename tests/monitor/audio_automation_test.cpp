// Values that move on the audio clock: jumps, ramps, holding mid-ramp.
#include "monitor/core/audio_automation.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace orv::monitor {
namespace {

using Kind = Automation::Kind;

// An envelope like a tone's: 0.0001 at 1 s, up to 0.2 at 1.01 s, down to 0.0001 at 1.2 s.
Automation toneEnvelope() {
    Automation a(0.0001);
    a.setAt(1.0, 0.0001);
    a.exponentialTo(0.2, 1.01);
    a.exponentialTo(0.0001, 1.2);
    return a;
}

TEST(AudioAutomation, ValuesAlongJumpsAndRamps) {
    Automation lin(5);
    lin.setAt(1, 400);
    lin.linearTo(1200, 3);
    Automation exp = toneEnvelope();
    struct Case {
        const Automation* a;
        double t;
        double want;
    };
    const Case cases[] = {
        {&lin, 0.5, 5},                             // before any event: the initial value
        {&lin, 1, 400},                             // a jump holds from its own time
        {&lin, 2, 800},                             // halfway along a linear ramp
        {&lin, 3, 1200},                            // a ramp arrives at its time
        {&lin, 9, 1200},                            // and holds after
        {&exp, 1.005, 0.0001 * std::sqrt(2000.0)},  // geometric middle of 0.0001..0.2
        {&exp, 1.01, 0.2},
        {&exp, 1.105, std::sqrt(0.2 * 0.0001)},
        {&exp, 2, 0.0001},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.a->valueAt(c.t), c.want, 1e-9 * std::max(1.0, c.want)) << "t=" << c.t;
}

TEST(AudioAutomation, ExponentialRampThroughZeroHoldsThenJumps) {
    Automation a(0);
    a.setAt(0, 0.5);
    a.exponentialTo(-0.5, 1);
    EXPECT_EQ(a.valueAt(0.99), 0.5);
    EXPECT_EQ(a.valueAt(1), -0.5);
}

TEST(AudioAutomation, HoldStopsARampWhereItIs) {
    // The charge tone's envelope, stopped halfway through its linear rise.
    Automation a(0.0001);
    a.setAt(0, 0.0001);
    a.exponentialTo(0.08, 0.06);
    a.linearTo(0.22, 3);
    const double mid = a.valueAt(1.5);
    a.holdAt(1.5);
    a.exponentialTo(0.0001, 1.58);
    EXPECT_DOUBLE_EQ(a.valueAt(1.5), mid);
    EXPECT_NEAR(a.valueAt(1.54), std::sqrt(mid * 0.0001), 1e-12);
    EXPECT_DOUBLE_EQ(a.valueAt(2.5), 0.0001);  // the old rise to 0.22 is gone
}

TEST(AudioAutomation, FilledSamplesMatchTheValuesAtTheirTimes) {
    Automation a = toneEnvelope();
    a.linearTo(0.5, 1.3);
    const double rate = 48000;
    for (const double start : {0.99, 1.0, 1.00731, 1.19, 1.25}) {
        std::vector<float> out(2000);
        a.fill(start, rate, out.size(), out.data());
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double want = a.valueAt(start + static_cast<double>(i) / rate);
            ASSERT_NEAR(out[i], want, 1e-5 * std::max(1e-3, want)) << "start " << start << " sample " << i;
        }
    }
}

TEST(AudioAutomation, PruningKeepsTheValueAndFreesRoom) {
    Automation a = toneEnvelope();
    const double before = a.valueAt(1.1);
    a.prune(1.1);
    EXPECT_EQ(a.size(), 2u);  // the ramp under way and the event it starts from
    EXPECT_DOUBLE_EQ(a.valueAt(1.1), before);
    // A long life of scheduling never outgrows the fixed room.
    for (int i = 0; i < 100; ++i) {
        a.setAt(2 + i, i);
        a.prune(2 + i);
    }
    EXPECT_LE(a.size(), Automation::kCapacity);
    EXPECT_EQ(a.valueAt(200), 99);
    EXPECT_TRUE(a.settledAfter(101.5));
    EXPECT_FALSE(toneEnvelope().settledAfter(1.1));
}

}  // namespace
}  // namespace orv::monitor
