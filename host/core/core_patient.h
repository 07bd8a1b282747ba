#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv::host {

enum class CoreDifficulty { demo, guided, standard, expert, exam };

enum class CoreOutcome { running, brainDeath };

// Deterioration rate of a difficulty; demo is slow but never zero, so brain
// survival still falls.
double difficultyMultiplier(CoreDifficulty difficulty);

// Targets a rhythm with a pulse moves the vitals towards.
struct CoreRhythmTargets {
    double spo2;
    double sbp;
    double dbp;
};

// Targets of a rhythm key; none for the pulseless rhythms and for any key the
// core does not know, which the core then treats as pulseless.
std::optional<CoreRhythmTargets> coreRhythmTargets(const std::string& rhythm);

// The pulseless rhythms the core treats alike: VF, pVT, VFlutter, Asystole, PEA.
bool isPulselessRhythm(const std::string& rhythm);

// The native core's miniature patient: brain survival, compressions, blood
// pressure, oxygen saturation, defibrillator charge and the adrenaline
// interval. Field names follow the host command's published model.
struct CorePatient {
    double t = 0;  // elapsed simulated seconds
    double hr = 70;
    double sbp = 0;
    double dbp = 0;
    double spo2 = 0;
    double temp = 36.8;
    double brain = 150;          // remaining brain-survival seconds
    double charge_progress = 0;  // 0..1; 0 = not charging
    bool charge_ready = false;
    double cpr_quality = 0;  // 0..1
    bool cpr_holding = false;
    std::uint32_t cpr_presses = 0;
    std::optional<double> last_epi_at;
    double epi_count = 0;
    CoreOutcome outcome = CoreOutcome::running;
    CoreDifficulty difficulty = CoreDifficulty::standard;
    std::string rhythm = "VF";       // decides whether there is a pulse
    std::string base_rhythm = "VF";  // decides the targets the vitals move to

    // No pulse: a pulseless rhythm, or a pressure too low to feel.
    bool hasPulse() const;

    // One chest compression.
    void press();
    // Advances by dt_s seconds; does nothing once the outcome is decided.
    void step(double dt_s);
    // Tries one adrenaline dose; refused within 18 s of the last one or after
    // the outcome. Returns whether it was given.
    bool give_epi();
};

}  // namespace orv::host
