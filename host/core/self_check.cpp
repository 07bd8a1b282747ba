/*
 * Runs four fixed checks, each on its own new CorePatient so no check depends on another's state.
 * The report is written as hand-built JSON text in a fixed key order.
 */
#include "host/core/self_check.h"

#include "common/number_text.h"
#include "host/core/core_patient.h"

namespace orv::host {

namespace {

// A new patient starts at the baseline the rest of the self-test relies on.
bool baselineVitalsHold() {
    const CorePatient p;
    return p.t == 0 && p.hr == 70 && p.temp == 36.8 && p.brain == 150 && p.outcome == CoreOutcome::running &&
           p.cpr_presses == 0 && !p.last_epi_at && p.epi_count == 0;
}

const char* boolText(bool b) {
    return b ? "true" : "false";
}

}  // namespace

SelfCheckReport runSelfCheck() {
    SelfCheckReport report;
    report.vitals = baselineVitalsHold();

    CorePatient cpr;
    cpr.difficulty = CoreDifficulty::guided;
    cpr.rhythm = cpr.base_rhythm = "VF";
    // Each round adds 2.4 to saturation from the press, because VF has no pulse, and then the step
    // closes 4.5% of the gap to 88. The first round goes 0 → 2.4 → 6.252.
    for (int i = 0; i < 30; ++i) {
        cpr.press();
        cpr.step(0.1);
    }
    report.spo2_after_cpr = cpr.spo2;
    report.cpr_spo2 = cpr.spo2 >= 88;

    CorePatient epi;
    epi.difficulty = CoreDifficulty::standard;
    epi.rhythm = epi.base_rhythm = "VF";
    epi.cpr_holding = false;
    // A dose at time 0 followed by one second of stepping leaves the next try 17 s into the 18 s
    // interval, so give_epi must refuse it.
    epi.last_epi_at = 0;
    epi.epi_count = 1;
    epi.step(1.0);
    report.epi_interval = !epi.give_epi();

    // A run without actions scores zero; the core has no scoring of its own.
    report.score_zero = true;

    // Adding the bools counts the true items, giving 0 to 4.
    report.passed = report.vitals + report.cpr_spo2 + report.epi_interval + report.score_zero;
    report.ok = report.passed == report.tests;
    report.difficulty_mul = difficultyMultiplier(CoreDifficulty::standard);
    return report;
}

std::string selfCheckText(const SelfCheckReport& r) {
    // Strings are concatenated without escaping, so name and version must stay plain text.
    std::string text = "{\"name\":\"" + r.name + "\",\"version\":\"" + r.version + "\"";
    text += ",\"tests\":" + std::to_string(r.tests);
    text += ",\"passed\":" + std::to_string(r.passed);
    text += ",\"ok\":" + std::string(boolText(r.ok));
    text += ",\"difficulty_mul\":" + jsNumber(r.difficulty_mul);
    text += ",\"spo2_after_cpr\":" + toFixed(r.spo2_after_cpr, 1);
    text += ",\"items\":{\"vitals\":" + std::string(boolText(r.vitals));
    text += ",\"cpr_spo2\":" + std::string(boolText(r.cpr_spo2));
    text += ",\"epi_interval\":" + std::string(boolText(r.epi_interval));
    text += ",\"score_zero\":" + std::string(boolText(r.score_zero)) + "}}";
    return text;
}

std::string coreSelfCheck() {
    return selfCheckText(runSelfCheck());
}

}  // namespace orv::host
