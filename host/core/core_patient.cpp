/*
 * Simulates a small resuscitation patient in fixed time steps. press records a compression. step
 * advances time and moves brain survival, compression quality, pressures, saturation and
 * defibrillator charge. give_epi enforces the adrenaline interval. Whether there is a pulse
 * depends on rhythm and sbp, while the targets the vitals move towards come from base_rhythm
 * through the rhythm table.
 */
#include "host/core/core_patient.h"

#include "common/rounding.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orv::host {

namespace {

struct RhythmRow {
    std::string_view key;
    CoreRhythmTargets targets;
};

constexpr std::array<RhythmRow, 14> kRhythmTargets{{
    {"NSR", {98, 118, 74}},
    {"STachy", {96, 126, 78}},
    {"SBrady", {93, 88, 52}},
    {"SVT", {95, 104, 64}},
    {"VT", {91, 82, 48}},
    {"AFib", {94, 108, 68}},
    {"AFlutter", {94, 100, 62}},
    {"HyperK", {94, 92, 56}},
    {"HypoK", {95, 104, 62}},
    {"MI", {92, 96, 60}},
    {"HeartFail", {84, 178, 96}},
    {"Pneumo", {70, 96, 58}},
    {"Tamponade", {90, 78, 44}},
    {"Anaphylaxis", {86, 58, 32}},
}};

constexpr std::array<std::string_view, 5> kPulseless{"VF", "pVT", "VFlutter", "Asystole", "PEA"};

// Below this systolic pressure no pulse can be felt.
constexpr double kPalpableSbp = 30;
// Compressions count as effective above this quality.
constexpr double kEffectiveQuality = 0.25;
constexpr double kMinEpiInterval_s = 18;

}  // namespace

double difficultyMultiplier(CoreDifficulty difficulty) {
    switch (difficulty) {
        case CoreDifficulty::demo:
            return 0.001;
        case CoreDifficulty::guided:
            return 0.6;
        case CoreDifficulty::standard:
            return 1.0;
        case CoreDifficulty::expert:
            return 1.3;
        case CoreDifficulty::exam:
            return 1.0;
    }
    return 1.0;
}

std::optional<CoreRhythmTargets> coreRhythmTargets(const std::string& rhythm) {
    for (const auto& row : kRhythmTargets) {
        // Exact, case-sensitive match, found by linear search over the 14 rows.
        if (row.key == rhythm) return row.targets;
    }
    return std::nullopt;
}

bool isPulselessRhythm(const std::string& rhythm) {
    return std::find(kPulseless.begin(), kPulseless.end(), rhythm) != kPulseless.end();
}

bool CorePatient::hasPulse() const {
    // A rhythm outside kPulseless, including an unknown key, counts as having a pulse once sbp
    // exceeds 30.
    return !isPulselessRhythm(rhythm) && sbp > kPalpableSbp;
}

void CorePatient::press() {
    cpr_holding = true;
    ++cpr_presses;
    // Each press adds 0.34, so three presses from zero reach the cap (0.34, 0.68, 1.0).
    cpr_quality = std::min(1.0, cpr_quality + 0.34);
    if (!hasPulse()) spo2 = std::min(100.0, spo2 + 2.4);
}

void CorePatient::step(double dt_s) {
    if (outcome != CoreOutcome::running) return;
    t += dt_s;

    if (!hasPulse()) {
        const bool compressing = cpr_holding && cpr_quality > kEffectiveQuality;
        // Effective compressions cut the loss to 32%: at standard difficulty, a 0.1 s step costs
        // 0.032 s of survival instead of 0.1.
        const double loss = compressing ? dt_s * 0.32 : dt_s;
        brain = std::max(0.0, brain - loss * difficultyMultiplier(difficulty));
        if (brain <= 0) {
            outcome = CoreOutcome::brainDeath;
            // Returns before the vitals update, so the step that decides the outcome changes
            // nothing else.
            return;
        }
    }

    // Quality rises 0.25 per second while holding and falls 2 per second otherwise, so a full 1.0
    // drains in 0.5 s.
    cpr_quality =
        cpr_holding ? std::min(1.0, cpr_quality + 0.25 * dt_s) : std::max(0.0, cpr_quality - 2 * dt_s);
    // Computed after the quality update, unlike compressing above, so the brain loss uses the
    // quality from before this step.
    const bool effective = cpr_holding && cpr_quality > kEffectiveQuality;

    const std::optional<CoreRhythmTargets> targets = coreRhythmTargets(base_rhythm);
    double spo2Target = 0;
    if (effective) {
        sbp += (72 - sbp) * dt_s * 1.2;
        dbp += (40 - dbp) * dt_s * 1.2;
        spo2Target = std::max(targets ? targets->spo2 : 0.0, 88.0);
    } else if (!targets) {
        // With no targets and no compressions, pressures drop by 30 and 20 per second down to
        // zero, and saturation heads for 0.
        sbp = std::max(0.0, sbp - 30 * dt_s);
        dbp = std::max(0.0, dbp - 20 * dt_s);
    } else {
        sbp += (targets->sbp - sbp) * dt_s * 0.5;
        dbp += (targets->dbp - dbp) * dt_s * 0.5;
        spo2Target = targets->spo2;
    }
    spo2 = clampTo(spo2 + (spo2Target - spo2) * dt_s * 0.45, 0, 100);

    // A positive progress means charging was started elsewhere; it fills over 3 s and then sets
    // charge_ready once.
    if (charge_progress > 0 && !charge_ready) {
        charge_progress = std::min(1.0, charge_progress + dt_s / 3);
        if (charge_progress >= 1) charge_ready = true;
    }
}

bool CorePatient::give_epi() {
    if (outcome != CoreOutcome::running) return false;
    // If the last dose was at 10 s, a try at t = 27 is 17 s later and refused; at t = 28 it is
    // given.
    if (last_epi_at && t - *last_epi_at < kMinEpiInterval_s) return false;
    last_epi_at = t;
    epi_count += 1;
    return true;
}

}  // namespace orv::host
