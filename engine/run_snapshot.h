/*
 * Declares RunSnapshot, the flat display copy that CaseRun::snapshot fills every frame, along with
 * BusyProgress for a timed action in progress. snapshotToJson serializes it for the screens. The
 * defaults here are what a snapshot holds before snapshot assigns a member. Optional members stay
 * empty when there is nothing to show, and become null in JSON.
 */
#pragma once

#include "common/json.h"
#include "content/scenes.h"
#include "engine/reports.h"
#include "engine/run_types.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// Label and fraction done of the run's current timed action, computed by snapshot as elapsed time
// over duration.
struct BusyProgress {
    std::string label;
    double progress = 0;  // 0..1
};

// The read-only view of a run that the screens draw from, rebuilt every frame.
// Values named "integer" below are rounded halves up.
struct RunSnapshot {
    double t = 0;
    std::string rhythm;
    double hr = 0, sbp = 0, dbp = 0, etco2 = 0, rr = 0, brain = 0;  // integers
    double spo2 = 0;                                                // integer, as the probe reads it
    double temp = 36.8;
    bool pads = false;
    bool hasPulse = false;
    std::string scene;
    std::string sceneLabel;
    content::SceneResources caps;
    double cprQuality = 0;
    bool cprHolding = false;
    double energy = 0;
    double chargeProgress = 0;
    bool chargeReady = false;
    bool iv = false, io = false, cvc = false, intubated = false;
    bool vent = false;
    bool bleeding = false;
    bool bleedingControlled = false;
    // Time since bleeding was controlled; empty until bleedControlledAt is positive.
    std::optional<double> bleedControlledAgo;
    bool pneumo = false;
    bool tamponade = false;
    bool laryngealEdema = false;
    std::optional<std::string> outcome;
    std::optional<BusyProgress> busy;
    std::optional<SurfaceEcho> surfaceEcho;
    bool pumpOn = false;
    std::string pumpDrug;
    double pumpRate = 0;
    bool labDrawing = false;
    double labProgress = 0;
    bool labDone = false;
    double map = 0;  // integer
    double cpp = 0;  // integer
    double tempC = 36.8;
    bool oxygenToxic = false;
    double pumpUg = 0;
    std::string pumpLevel;
    double epiReadyIn = 0;
    double atropineTotal = 0;
    // 0, 1 or 2, derived from cumulative amiodarone with the split at 300.
    int amioDoses = 0;
    std::string kStage;
    std::string kNote;
    bool wideQRS = false;
    bool sineWave = false;
    double uWave = 0;
    double tPeak = 1;
    // Nonzero only while baseRhythm is MI, and then within 0.12..0.45.
    double stAmp = 0;
    double vfAmp = 0.92;
    bool fluidOverload = false;
    bool bloodMismatch = false;
    std::string patientBlood;
    double fluidMl = 0;
    int cprRate = 0;
    double cprDepth = 0;
    std::string cprFeedback;
    std::string cprTone;
    double pauseTotal = 0;
    int shiftCount = 0;
    std::string ventMode;
    bool airwayConfirmed = false;
    int airwayChecks = 0;
    double tubeDepth = 22;
    bool artLine = false, crrtOn = false, ecmoOn = false;
    bool sga = false;
    std::optional<PacingState> pacing;
    std::vector<std::string> usFindings;
    // True within 5 s of clearAt.
    bool clearReady = false;
    double battery = 100;
    double o2Percent = 100;
    bool onBattery = false;
    std::vector<std::string> leadOff;
    std::string ventPattern;
    int ventPeak = 0;
    std::vector<std::string> ventAlarmNotes;
    std::vector<std::string> alarmReasons;
    bool alarmMuted = false;
    // Taken from alarmState() each frame; 1 until it is set.
    int alarmTier = 1;
    double tempValue = 36.8;
    std::string damping;
    std::string dampingNote;
    std::optional<bool> defibTestOk;
    std::string pumpNote;
    double pumpRemain = 250;
    bool freeze = false;
    std::string spo2SiteLabel;
    std::string nibpNote;
    int qrsMs = 90;
    int qtMs = 400;
    Ecg12Reading ecg12;
    std::string etco2Label;
    double roscP = 0;  // percent, integer
    double examLimit = 0;
    // Remaining exam time rounded up to whole seconds; 0 when there is no limit.
    double examRemain = 0;
    double age = 50;
    std::string brainState;
    // The run's brainPaused rounded up and floored at 0.
    double brainPaused = 0;
    double apneaRemain = 0;
    double coLevel = 0;  // two decimals
    bool atropinized = false;
    bool acidotic = false;
};

// The snapshot as a JSON object, members in the order above.
Json snapshotToJson(const RunSnapshot& s);

}  // namespace orv
