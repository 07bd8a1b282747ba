#pragma once

#include "common/clock.h"
#include "common/json.h"
#include "content/rhythms.h"
#include "content/scenes.h"
#include "engine/reports.h"
#include "engine/run_snapshot.h"
#include "engine/run_types.h"
#include "engine/seeded_rng.h"

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv {

// One running case: the patient, the equipment around them, every
// intervention so far, the log and the outcome. The shell advances it with
// tick() once per frame and calls its operations when the learner acts;
// nothing else moves it. Fields marked [saved] are part of the saved-run
// record; the others restart from their initial values after a restore.
class CaseRun {
  public:
    CaseRun(const std::string& rhythm, const std::string& difficulty, std::int64_t seed, double weightKg = 71,
            bool pediatric = false, const RunOptions& options = {});

    // Identity and configuration.
    std::string caseId;                   // [saved]
    std::string difficulty = "standard";  // [saved]
    double weightKg = 71;                 // [saved]
    bool pediatric = false;               // [saved]
    double age = 50;                      // [saved] years
    std::optional<std::string> toxin;     // [saved] "carbonMonoxide", "organophosphate"
    std::string scene = "er";             // [saved]
    content::SceneResources caps;         // from the scene
    std::set<std::string> tags;           // [saved]
    ForcedVitals forcedVitals;
    std::optional<std::string> cause;  // [saved] reversible cause key
    double autoMul = 1;                // [saved] adaptive speed factor
    double severity = 0.5;             // [saved] computed once at construction
    SeededRng rng;                     // [saved] state word
    bool tutorialGuarantee = false;    // shocks always succeed
    double examLimit = 0;              // seconds, 0 = none
    // Wall clock for the echo time stamps; the system clock unless a test sets one.
    const Clock* wallClock = nullptr;

    // Rhythm and vital signs.
    std::string rhythm;                                            // [saved] what the monitor shows
    std::string baseRhythm;                                        // [saved] the underlying condition
    double hr = 0, sbp = 0, dbp = 0, spo2 = 0, etco2 = 0, rr = 0;  // [saved]
    double temp = 36.8;                                            // [saved] core temperature, °C
    double kNow = 4.1;                                             // serum potassium, mmol/L
    double coLevel = 0;                                            // [saved] carboxyhaemoglobin fraction
    double stElapsed = 0;                                          // [saved] seconds of untreated infarction
    double vfDown = 0;                                             // [saved] seconds pulseless in VF
    double downTime = 0;                                           // seconds since the pulse was last present
    double detTimer = 0;       // [saved] seconds toward the next deterioration
    double highO2Seconds = 0;  // [saved]
    bool oxygenToxic = false;  // [saved]

    // Brain budget.
    double brain = 150;      // [saved] seconds of brain survival left
    double brainPaused = 0;  // [saved] seconds the budget stays frozen

    // Compressions.
    bool cprHolding = false;
    double cprQuality = 0;  // [saved] 0..1
    int cprPresses = 0;     // [saved]
    double lastPressAt = -99;
    std::deque<double> pressTimes;  // latest 24
    double pauseTimer = 0;          // [saved] current hands-off pause
    double pauseTotal = 0;          // hands-off seconds in the run
    int shiftCount = 0;
    double nextShiftAt = 12;
    std::string ventMode = "ratio";            // "ratio" (30:2) or "continuous"
    std::deque<double> breatheTimes;           // latest 40 bag breaths
    std::optional<double> firstCompressionAt;  // [saved]
    double qualitySum = 0;                     // [saved]
    int qualitySamples = 0;                    // [saved]
    std::deque<CprSample> cprSamples;          // latest 400

    // Defibrillator and pacing.
    bool pads = false;                   // [saved]
    std::optional<double> padsAt;        // [saved]
    double energy = 200;                 // [saved] J
    double chargeProgress = 0;           // [saved] 0 idle .. 1 full
    bool chargeReady = false;            // [saved]
    int defibAttempts = 0;               // [saved]
    std::optional<double> firstShockAt;  // [saved]
    double clearAt = -99;
    std::string padPosition = "anterior";  // or "anteroposterior"
    std::string defibMode = "manual";      // or "aed"
    std::vector<DefibLogEntry> defibLog;
    std::optional<PacingState> pacing;
    bool rhythmJudged = false;
    std::vector<std::string> lastRoscFactors;

    // Airway and ventilation.
    bool intubated = false;        // [saved]
    bool ventOn = false;           // [saved]
    double ventRate = 12;          // [saved]
    std::optional<double> ventAt;  // [saved] first switched on
    bool airwayOpen = true;        // [saved]
    bool laryngealEdema = false;   // [saved]
    bool cricDone = false;         // [saved]
    std::string cricKind = "needle";
    int bvmCount = 0;  // [saved]
    std::set<std::string> airwayChecks;
    double tubeDepthCm = 22;
    bool sgaPlaced = false;
    std::string ventPattern = "AC";
    double paralyzeUntil = 0;  // [saved] 0 = none

    // Vascular access and procedures.
    bool iv = false;               // [saved]
    bool io = false;               // [saved]
    bool cvc = false;              // [saved]
    std::optional<double> lineAt;  // [saved]
    std::string ioKit = "tibial";
    bool artLine = false;
    bool allenDone = false;
    bool pneumoPunctured = false;     // [saved]
    bool tamponadePunctured = false;  // [saved]
    // [saved] A pneumothorax the central line caused, until it is decompressed;
    // it makes a needle decompression legitimate without touching the case's own condition.
    bool cvcPneumo = false;
    bool chestTubeDone = false;
    std::vector<std::string> usFindings;
    bool crrtOn = false;
    bool ecmoOn = false;
    bool lavageDone = false;
    bool charcoalDone = false;

    // Haemorrhage, fluids and blood.
    BleedState bleed;                 // [saved]
    double bleedControlledAt = 0;     // 0 = not yet
    bool transfused = false;          // [saved]
    FluidTally fluid;                 // [saved]
    bool fluidOverload = false;       // [saved]
    std::string patientBlood = "O+";  // [saved]
    bool bloodMismatch = false;

    // Drugs and treatment flags.
    PkState pk;  // [saved]
    std::vector<DrugLogEntry> drugLog;
    bool epiGiven = false;         // [saved]
    std::optional<double> epiAt;   // [saved]
    bool amiodaroneGiven = false;  // [saved]
    bool lidocaineGiven = false;   // [saved]
    bool bicarbGiven = false;      // [saved]
    double acidRelief = 0;         // [saved] seconds the patient is not acidotic
    bool atropinized = false;      // [saved]
    double esmololBaseHr = 0;      // [saved] 0 = none
    bool pumpOn = false;           // [saved]
    std::string pumpDrug = "dopamine";
    double pumpRate = 5;        // ml/h
    double pumpUgPerKgMin = 0;  // [saved]
    std::string lastPumpDose;
    std::optional<DoseEcho> doseEcho;
    std::string blockedMsg;
    std::string interactWarn;
    bool antidoteGiven = false;       // [saved]
    bool thrombolysisGiven = false;   // [saved]
    bool anaphylaxisTreated = false;  // [saved]
    bool hfTreated = false;           // [saved]
    bool hyperKTreated = false;       // [saved]
    bool hypoKTreated = false;        // [saved]
    bool miTreated = false;           // [saved]
    bool acidosis = false;            // [saved] as stored; the engine reads acidotic()

    // Laboratory.
    std::optional<LabResult> labResult;            // [saved]
    bool labDrawing = false;                       // [saved] (restored as false)
    double labProgress = 0;                        // [saved] 0..1
    bool labDone = false;                          // [saved]
    std::optional<std::vector<LabRow>> labReport;  // [saved]

    // Monitor devices.
    double battery = 100;  // percent
    bool onBattery = false;
    double o2Percent = 100;
    std::vector<std::string> leadOff;
    std::string spo2Site = "finger";  // "finger", "ear", "pediatric"
    std::deque<double> spo2Buf;       // latest 60 ear readings
    std::string tempProbe = "core";   // or "surface"
    AlarmLimits alarms;
    double alarmMutedUntil = 0;
    std::string damping = "normal";  // "normal", "over", "under"
    std::optional<DefibSelfTest> defibTest;
    double pumpRemainMl = 250;  // [saved]
    bool pumpOccluded = false;
    double freezeUntil = 0;
    std::string nibpCuff = "adult";  // "adult", "pediatric", "thigh"
    double nibpIntervalSec = 20;
    std::set<std::string> sanitized;  // [saved]
    std::string remoteConsult;

    // Scripted events, scene and team.
    std::optional<BranchDef> branchDef;
    bool branchDone = false;  // [saved]
    std::optional<BranchDef> pendingBranch;
    std::vector<TimedNote> eventQueue;
    std::vector<ScriptedAction> scriptQueue;
    int rewarmLevel = 0;              // [saved] 0..3
    std::string familyTalk = "none";  // [saved]
    bool tilted = false;              // [saved]
    std::set<std::string> roles;      // [saved]

    // Outputs and bookkeeping.
    double t = 0;                        // [saved] simulated seconds since the start
    std::deque<RunEvent> events;         // waiting for the shell
    std::deque<LogEntry> log;            // [saved: latest 80] latest 200
    std::deque<TimelineFrame> timeline;  // [saved: latest 200] latest 400
    double lastFrameAt = -99;
    std::optional<std::string> outcome;  // [saved] "rosc" or "death"
    std::string outcomeReason;           // [saved]
    int mistakeCount = 0;                // [saved]
    std::vector<std::string> mistakeIds;
    std::set<std::string> once;
    std::optional<BusyAction> busy;
    std::optional<SurfaceEcho> surfaceEcho;

    // --- Derived values, computed on every read ---
    const content::RhythmInfo& meta() const;
    // A perfusing rhythm whose systolic pressure has fallen to 30 or less counts as pulseless.
    bool hasPulse() const;
    bool hasLine() const { return iv || io || cvc; }
    double deteriorationMul() const;
    bool acidotic() const;
    bool cprEffective() const;
    std::string brainState() const;  // "recovered", "frozen", "counting"
    double apneaRemainSec() const;
    std::string_view sceneLabel() const;
    double pressIntervalSec() const;
    CprFeedback cpr() const;
    // Amiodarone doses counted by the ROSC model: 2 from 450 mg, 1 above 0.
    int amiodaroneDoses() const;
    bool airwayConfirmed() const { return intubated && airwayChecks.size() >= 3; }
    // The case's own tension pneumothorax or tamponade, treated or not.
    bool hasPneumoCondition() const { return baseRhythm == "Pneumo" || cause == "tensionPneumo"; }
    bool hasTamponadeCondition() const { return baseRhythm == "Tamponade" || cause == "tamponade"; }
    double probeSpo2() const;
    double vfAmp() const;
    // The ventricular rate the monitor counts: `hr`, except for the few
    // seconds adenosine blocks the AV node in atrial flutter.
    double monitorHr() const;

    // --- Time ---
    void tick(double dt);
    void markFrame();

    // --- Rhythm ---
    void setRhythm(const std::string& key, bool announce = false);
    RoscContext roscCtx() const;
    bool rhythmHandled() const;
    bool causeHandled() const;

    // --- Compressions ---
    void press();
    void releaseCpr();
    void changeCompressor();
    void setVentMode(const std::string& mode);

    // --- Defibrillator, cardioversion, pacing ---
    void attachPads();
    void setEnergy(double joules);
    void startCharge();
    void cancelCharge();
    void shoutClear();
    void defibrillate();
    void cardiovert();
    void setPadPosition(const std::string& position);
    void setDefibMode(const std::string& mode);
    struct AedVerdict {
        bool shockable = false;
        std::string text;
    };
    AedVerdict aedAnalyze();
    void startPacing(double rate = 70, double mA = 60);

    // --- Drugs and infusion pumps ---
    DoseEcho giveDrug(const std::string& key);
    void applyDrug(const std::string& key);
    AdminStatus adminStatus(const std::string& key) const;
    void startPump(const std::string& drug, double rate);
    void stopPump();
    BloodGas gasReport() const;

    // --- Airway and ventilation ---
    void bvm();
    void intubate();
    void extubate();
    void placeSGA();
    void cricothyrotomy(const std::string& kind = "needle");
    void confirmAirway(const std::string& key);
    void setTubeDepth(double cm);
    void toggleVent();
    void setVentRate(double rate);
    void setVentPattern(const std::string& mode);
    // Over-ventilation by bag, part of tickProcedures.
    void tickAirway(double dt);

    // --- Haemorrhage ---
    void startBleeding(const std::string& site);
    void applyTourniquet();
    // `tourniquet`, `pressure` or `pelvic`; anything else changes nothing.
    void controlBleeding(const std::string& method);
    // Quick transfusion: blood where the scene has a bank, crystalloid at once where it has none.
    void transfuse();
    // `crystal`, `colloid` or `blood`; anything else changes nothing.
    void giveFluid(const std::string& kind);
    // Systolic rise in mmHg a bolus of that base gain gives now: more when the
    // pressure is low, less as the tally fills.
    int volumeGain(double base) const;
    // Cross-matched red cells of one of the eight types; anything else changes nothing.
    void transfuseBlood(const std::string& type);

    // --- Vascular access and bedside procedures ---
    void startPuncture(const std::string& site);
    void ioAccess(const std::string& kit = "tibial");
    void puncture(const std::string& kind);
    void pericardiocentesis(bool guided);
    void chestTube();
    void arterialLine(bool allenTestDone);
    void ultrasound(const std::string& exam);
    void gastricLavage();
    void activatedCharcoal();
    CrrtStatus crrtStatus() const;
    void startCrrt();
    void stopCrrt();
    EcmoAssessment ecmoAssess() const;
    void startEcmo();
    void dsaRoom();
    // "正在<busy label>，等读条结束", the refusal of a procedure while another action runs.
    std::string busyWait() const;

    // --- Laboratory and handover ---
    // Sends blood for a count with electrolytes: a 15 s draw, once per run.
    void lab();
    // Reports the draw; does nothing unless a draw is running.
    void finishLab();
    AcidBase acidBaseReport() const;
    Electrolytes electrolyteReport() const;
    Sbar sbar() const;

    // --- Reports read by the snapshot and the device panel ---
    PotassiumEcg potassiumEcgNow() const;
    Ecg12Reading ecg12Report() const;
    VentState ventState() const;
    RespiratoryMechanics mechanicsReport() const;
    Etco2Label etco2Report() const;
    AlarmState alarmState() const;
    TempReport tempReport() const;
    PumpStatus pumpStatus() const;
    Measurement measure() const;
    NibpCheck nibpCheck() const;
    std::string_view dampingNote() const;
    std::string_view spo2SiteLabel() const;
    double epiReadyIn() const;
    double atropineTotal() const;

    // --- Outcome, log and events ---
    void push(const std::string& type, std::optional<std::string> msg = std::nullopt,
              std::optional<Level> kind = std::nullopt, std::optional<double> dur = std::nullopt);
    void note(const std::string& text, const Level& kind = "info");
    void addNote(const std::string& text, const Level& kind = "info") { note(text, kind); }
    void toast(const std::string& text, const Level& kind = "info");
    void echoSurface(const std::string& site, bool ok, const std::string& msg);
    void mistake(const std::string& id);
    void mistakeOnce(const std::string& id);
    void mistakeQuiet(const std::string& id);
    void finish(const std::string& outcome, const std::string& reason);
    void abandon();
    // Starts the one timed bedside action, replacing any other.
    void startBusy(std::string kind, std::string label, double dur, std::function<void(CaseRun&)> onDone);
    std::int64_t wallMs() const;

    // --- Saved-run record and snapshot ---
    Json toJSON() const;
    struct Restored;
    // Rebuilds a run from its saved record; a record that is not one gives
    // nothing and the reason in `error`.
    static std::optional<Restored> fromJSON(const Json& record, std::string* error = nullptr);
    RunSnapshot snapshot() const;

    // Tick steps, in the order tick() runs them; each can be exercised alone.
    void tickBrain(double dt);
    void tickCprQuality(double dt);
    void tickBusy(double dt);
    void tickVitals(double dt);
    void tickLab(double dt);
    void tickBleed(double dt);
    void tickCharge(double dt);
    void tickDeterioration(double dt);
    void tickTemp(double dt);
    void tickEvents(double dt);
    void tickScripts(double dt);
    void tickBranch(double dt);
    void tickPharm(double dt);
    void tickDrugEffects(double dt);
    void tickProcedures(double dt);
    void tickOrganSupport(double dt);  // renal replacement and ECMO, inside tickProcedures
    void tickDevices(double dt);
    void tickRecovery(double dt);

  private:
    void initVitals(const content::RhythmInfo& info, const RunOptions& options);
    void logShock(const std::string& result);
};

struct CaseRun::Restored {
    CaseRun sim;
    std::string caseId;
    std::string difficulty;
};

}  // namespace orv
