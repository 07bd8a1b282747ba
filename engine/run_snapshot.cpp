/*
 * Builds the per-frame RunSnapshot from a CaseRun and writes it as JSON. snapshot is const: it
 * copies raw fields and calls the run's derived queries, such as monitor heart rate, probe SpO2,
 * CPR feedback, alarms, ventilator state, ECG measurements and ROSC probability. Display numbers
 * are rounded half up along the way. snapshotToJson then writes each member under its own key,
 * turning empty optionals into null and string lists into arrays.
 */
#include "engine/run_snapshot.h"

#include "common/rounding.h"
#include "engine/case_run.h"
#include "engine/report_json.h"
#include "engine/rosc_model.h"

#include <cmath>

namespace orv {

RunSnapshot CaseRun::snapshot() const {
    RunSnapshot s;
    s.t = t;
    s.rhythm = rhythm;
    s.hr = roundHalfUp(monitorHr());
    s.sbp = roundHalfUp(sbp);
    s.dbp = roundHalfUp(dbp);
    s.etco2 = roundHalfUp(etco2);
    s.rr = roundHalfUp(rr);
    s.brain = roundHalfUp(brain);
    // At the ear site, the reading is taken from the front of spo2Buf, falling back to the live
    // spo2 while the buffer is empty; every other site uses probeSpo2().
    const double reading = spo2Site == "ear" ? (spo2Buf.empty() ? spo2 : spo2Buf.front()) : probeSpo2();
    s.spo2 = roundHalfUp(reading);
    s.temp = temp;
    s.pads = pads;
    s.hasPulse = hasPulse();
    s.scene = scene;
    s.sceneLabel = std::string(sceneLabel());
    s.caps = caps;
    s.cprQuality = cprQuality;
    s.cprHolding = cprHolding;
    s.energy = energy;
    s.chargeProgress = chargeProgress;
    s.chargeReady = chargeReady;
    s.iv = iv;
    s.io = io;
    s.cvc = cvc;
    s.intubated = intubated;
    s.vent = ventOn;
    s.bleeding = bleed.active;
    s.bleedingControlled = bleed.tourniquet;
    // Stays empty, which becomes null in JSON, until bleedControlledAt is positive; the value is
    // clamped at 0.
    if (bleedControlledAt > 0) s.bleedControlledAgo = std::max(0.0, t - bleedControlledAt);
    // The line's pneumothorax shows too, so the body view offers the spot to decompress.
    s.pneumo = (hasPneumoCondition() && !pneumoPunctured) || cvcPneumo;
    s.tamponade = hasTamponadeCondition() && !tamponadePunctured;
    s.laryngealEdema = laryngealEdema && !cricDone;
    s.outcome = outcome;
    // Progress is elapsed over duration, so 3 s of a 5 s action gives 0.6.
    if (busy) s.busy = BusyProgress{busy->label, busy->t / busy->dur};
    s.surfaceEcho = surfaceEcho;
    s.pumpOn = pumpOn;
    s.pumpDrug = pumpDrug;
    s.pumpRate = pumpRate;
    s.labDrawing = labDrawing;
    s.labProgress = labProgress;
    s.labDone = labDone;
    // Mean pressure is dbp plus a third of the pulse pressure: 120/80 gives 80 + 13.3, rounded to
    // 93. Perfusion pressure is dbp − 5, floored at 0, so 80 gives 75.
    s.map = roundHalfUp(dbp + (sbp - dbp) / 3);
    s.cpp = std::max(0.0, roundHalfUp(dbp - 5));
    s.tempC = roundTo(temp, 1);
    s.oxygenToxic = oxygenToxic;
    s.pumpUg = pumpUgPerKgMin;
    s.pumpLevel = lastPumpDose;
    s.epiReadyIn = epiReadyIn();
    s.atropineTotal = atropineTotal();
    auto amio = pk.total.find("amiodarone");
    const double amioTotal = amio == pk.total.end() ? 0 : amio->second;
    // Dose count comes from the cumulative amount: above 0 up to 300 counts as 1, above 300 counts
    // as 2.
    s.amioDoses = amioTotal > 300 ? 2 : amioTotal > 0 ? 1 : 0;
    const PotassiumEcg k = potassiumEcgNow();
    s.kStage = k.stage;
    s.kNote = k.note;
    s.wideQRS = k.wide;
    s.sineWave = k.sine;
    s.uWave = k.uWave;
    s.tPeak = k.tPeak;
    // For MI only, ST amplitude grows from 0.12 by 0.0035 per unit of stElapsed and reaches its
    // 0.45 ceiling after about 94.3.
    s.stAmp = baseRhythm == "MI" ? clampTo(0.12 + 0.0035 * stElapsed, 0.12, 0.45) : 0;
    s.vfAmp = vfAmp();
    s.fluidOverload = fluidOverload;
    s.bloodMismatch = bloodMismatch;
    s.patientBlood = patientBlood;
    // Each blood unit counts as 300 mL, so 1000 mL crystalloid plus 2 units gives 1600.
    s.fluidMl = roundHalfUp(fluid.crystalMl + fluid.colloidMl + 300 * fluid.bloodUnits);
    const CprFeedback f = cpr();
    s.cprRate = f.rate;
    s.cprDepth = f.depthCm;
    s.cprFeedback = f.feedback;
    s.cprTone = f.tone;
    s.pauseTotal = roundHalfUp(pauseTotal);
    s.shiftCount = shiftCount;
    s.ventMode = ventMode;
    s.airwayConfirmed = airwayConfirmed();
    s.airwayChecks = static_cast<int>(airwayChecks.size());
    s.tubeDepth = tubeDepthCm;
    s.artLine = artLine;
    s.crrtOn = crrtOn;
    s.ecmoOn = ecmoOn;
    s.sga = sgaPlaced;
    s.pacing = pacing;
    s.usFindings = usFindings;
    // True for 5 s after clearAt.
    s.clearReady = t - clearAt <= 5;
    s.battery = roundHalfUp(battery);
    s.o2Percent = roundHalfUp(o2Percent);
    s.onBattery = onBattery;
    s.leadOff = leadOff;
    s.ventPattern = ventPattern;
    const VentState vs = ventState();
    s.ventPeak = vs.peak;
    s.ventAlarmNotes = vs.alarms.notes;
    const AlarmState as = alarmState();
    s.alarmReasons = as.reasons;
    s.alarmMuted = as.muted;
    s.alarmTier = as.tier;
    s.tempValue = tempReport().value;
    s.damping = damping;
    s.dampingNote = std::string(dampingNote());
    if (defibTest) s.defibTestOk = defibTest->ok;
    s.pumpNote = pumpStatus().note;
    s.pumpRemain = roundHalfUp(pumpRemainMl);
    s.freeze = t < freezeUntil;
    s.spo2SiteLabel = std::string(spo2SiteLabel());
    s.nibpNote = nibpCheck().note;
    const Measurement m = measure();
    s.qrsMs = m.qrsMs;
    s.qtMs = m.qtMs;
    s.ecg12 = ecg12Report();
    s.etco2Label = etco2Report().label;
    // The probability is reported as a whole percent: p 0.237 becomes 24.
    s.roscP = roundHalfUp(roscProbability(roscCtx(), false).p * 100);
    s.examLimit = examLimit;
    // Reported only when an exam limit is set. The remaining time is rounded up and floored at 0,
    // so limit 600 at t 599.2 shows 1.
    s.examRemain = examLimit > 0 ? std::max(0.0, std::ceil(examLimit - t)) : 0;
    s.age = age;
    s.brainState = brainState();
    s.brainPaused = std::max(0.0, std::ceil(brainPaused));
    s.apneaRemain = apneaRemainSec();
    s.coLevel = roundTo(coLevel, 2);
    s.atropinized = atropinized;
    s.acidotic = acidotic();
    return s;
}

namespace {

// An empty optional becomes JSON null instead of a number.
Json optionalNumber(const std::optional<double>& v) {
    return v ? Json(*v) : Json(nullptr);
}

// Keeps list order; an empty list becomes [].
Json strings(const std::vector<std::string>& list) {
    Json out = Json::array();
    for (const auto& s : list)
        out.push_back(s);
    return out;
}

}  // namespace

// Key names match member names. caps, busy, surfaceEcho and pacing become nested objects or null,
// and ecg12 goes through reportJson.
Json snapshotToJson(const RunSnapshot& s) {
    Json j;
    j["t"] = s.t;
    j["rhythm"] = s.rhythm;
    j["hr"] = s.hr;
    j["sbp"] = s.sbp;
    j["dbp"] = s.dbp;
    j["etco2"] = s.etco2;
    j["rr"] = s.rr;
    j["brain"] = s.brain;
    j["spo2"] = s.spo2;
    j["temp"] = s.temp;
    j["pads"] = s.pads;
    j["hasPulse"] = s.hasPulse;
    j["scene"] = s.scene;
    j["sceneLabel"] = s.sceneLabel;
    j["caps"] = {{"defib", s.caps.defib}, {"vent", s.caps.vent}, {"dsa", s.caps.dsa},
                 {"blood", s.caps.blood}, {"lab", s.caps.lab},   {"pump", s.caps.pump},
                 {"team", s.caps.team}};
    j["cprQuality"] = s.cprQuality;
    j["cprHolding"] = s.cprHolding;
    j["energy"] = s.energy;
    j["chargeProgress"] = s.chargeProgress;
    j["chargeReady"] = s.chargeReady;
    j["iv"] = s.iv;
    j["io"] = s.io;
    j["cvc"] = s.cvc;
    j["intubated"] = s.intubated;
    j["vent"] = s.vent;
    j["bleeding"] = s.bleeding;
    j["bleedingControlled"] = s.bleedingControlled;
    j["bleedControlledAgo"] = optionalNumber(s.bleedControlledAgo);
    j["pneumo"] = s.pneumo;
    j["tamponade"] = s.tamponade;
    j["laryngealEdema"] = s.laryngealEdema;
    j["outcome"] = s.outcome ? Json(*s.outcome) : Json(nullptr);
    j["busy"] = s.busy ? Json{{"label", s.busy->label}, {"progress", s.busy->progress}} : Json(nullptr);
    j["surfaceEcho"] = s.surfaceEcho ? Json{{"site", s.surfaceEcho->site},
                                            {"ok", s.surfaceEcho->ok},
                                            {"msg", s.surfaceEcho->msg},
                                            {"at", s.surfaceEcho->at}}
                                     : Json(nullptr);
    j["pumpOn"] = s.pumpOn;
    j["pumpDrug"] = s.pumpDrug;
    j["pumpRate"] = s.pumpRate;
    j["labDrawing"] = s.labDrawing;
    j["labProgress"] = s.labProgress;
    j["labDone"] = s.labDone;
    j["map"] = s.map;
    j["cpp"] = s.cpp;
    j["tempC"] = s.tempC;
    j["oxygenToxic"] = s.oxygenToxic;
    j["pumpUg"] = s.pumpUg;
    j["pumpLevel"] = s.pumpLevel;
    j["epiReadyIn"] = s.epiReadyIn;
    j["atropineTotal"] = s.atropineTotal;
    j["amioDoses"] = s.amioDoses;
    j["kStage"] = s.kStage;
    j["kNote"] = s.kNote;
    j["wideQRS"] = s.wideQRS;
    j["sineWave"] = s.sineWave;
    j["uWave"] = s.uWave;
    j["tPeak"] = s.tPeak;
    j["stAmp"] = s.stAmp;
    j["vfAmp"] = s.vfAmp;
    j["fluidOverload"] = s.fluidOverload;
    j["bloodMismatch"] = s.bloodMismatch;
    j["patientBlood"] = s.patientBlood;
    j["fluidMl"] = s.fluidMl;
    j["cprRate"] = s.cprRate;
    j["cprDepth"] = s.cprDepth;
    j["cprFeedback"] = s.cprFeedback;
    j["cprTone"] = s.cprTone;
    j["pauseTotal"] = s.pauseTotal;
    j["shiftCount"] = s.shiftCount;
    j["ventMode"] = s.ventMode;
    j["airwayConfirmed"] = s.airwayConfirmed;
    j["airwayChecks"] = s.airwayChecks;
    j["tubeDepth"] = s.tubeDepth;
    j["artLine"] = s.artLine;
    j["crrtOn"] = s.crrtOn;
    j["ecmoOn"] = s.ecmoOn;
    j["sga"] = s.sga;
    j["pacing"] = s.pacing ? Json{{"rate", s.pacing->rate},
                                  {"mA", s.pacing->mA},
                                  {"threshold", s.pacing->threshold},
                                  {"on", s.pacing->on},
                                  {"capture", s.pacing->capture}}
                           : Json(nullptr);
    j["usFindings"] = strings(s.usFindings);
    j["clearReady"] = s.clearReady;
    j["battery"] = s.battery;
    j["o2Percent"] = s.o2Percent;
    j["onBattery"] = s.onBattery;
    j["leadOff"] = strings(s.leadOff);
    j["ventPattern"] = s.ventPattern;
    j["ventPeak"] = s.ventPeak;
    j["ventAlarmNotes"] = strings(s.ventAlarmNotes);
    j["alarmReasons"] = strings(s.alarmReasons);
    j["alarmMuted"] = s.alarmMuted;
    j["alarmTier"] = s.alarmTier;
    j["tempValue"] = s.tempValue;
    j["damping"] = s.damping;
    j["dampingNote"] = s.dampingNote;
    j["defibTestOk"] = s.defibTestOk ? Json(*s.defibTestOk) : Json(nullptr);
    j["pumpNote"] = s.pumpNote;
    j["pumpRemain"] = s.pumpRemain;
    j["freeze"] = s.freeze;
    j["spo2SiteLabel"] = s.spo2SiteLabel;
    j["nibpNote"] = s.nibpNote;
    j["qrsMs"] = s.qrsMs;
    j["qtMs"] = s.qtMs;
    j["ecg12"] = reportJson(s.ecg12);
    j["etco2Label"] = s.etco2Label;
    j["roscP"] = s.roscP;
    j["examLimit"] = s.examLimit;
    j["examRemain"] = s.examRemain;
    j["age"] = s.age;
    j["brainState"] = s.brainState;
    j["brainPaused"] = s.brainPaused;
    j["apneaRemain"] = s.apneaRemain;
    j["coLevel"] = s.coLevel;
    j["atropinized"] = s.atropinized;
    j["acidotic"] = s.acidotic;
    return j;
}

}  // namespace orv
