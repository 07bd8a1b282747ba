#pragma once

#include <string>

namespace orv::host {

// The native core's fixed self-test, as the diagnostics card shows it.
struct SelfCheckReport {
    std::string name = "orv-core";
    std::string version = "0.1.0";
    int tests = 4;
    int passed = 0;
    bool ok = false;
    double difficulty_mul = 1;
    double spo2_after_cpr = 0;
    // Items in report order.
    bool vitals = false;
    bool cpr_spo2 = false;
    bool epi_interval = false;
    bool score_zero = false;
};

// Runs the self-test: compressions raise oxygenation, the adrenaline interval
// holds, plus the two items that hold by construction.
SelfCheckReport runSelfCheck();

// The report as one line of JSON text with a fixed key order and no spaces;
// spo2_after_cpr has exactly one decimal.
std::string selfCheckText(const SelfCheckReport& report);

// The text `core_selfcheck` returns.
std::string coreSelfCheck();

}  // namespace orv::host
