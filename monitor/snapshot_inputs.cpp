/*
 * Copies the snapshot fields that the waveform generator reads into a fresh WaveformInputs for one
 * frame, together with the learner's reduced-motion and colour-blind settings.
 */
#include "monitor/snapshot_inputs.h"

namespace orv::monitor {

WaveformInputs waveformInputsFrom(const RunSnapshot& s, bool reducedMotion, bool colorBlind) {
    WaveformInputs in;
    in.pads = s.pads;
    in.rhythm = s.rhythm;
    in.hr = s.hr;
    in.rr = s.rr;
    in.spo2 = s.spo2;
    in.sbp = s.sbp;
    in.etco2 = s.etco2;
    in.pulses = s.hasPulse;
    in.holding = s.cprHolding;
    in.quality = s.cprQuality;
    in.ecg.st = s.stAmp;
    in.ecg.vfAmp = s.vfAmp;
    in.ecg.wide = s.wideQRS;
    in.ecg.sine = s.sineWave;
    in.ecg.uWave = s.uWave;
    in.ecg.tPeak = s.tPeak;
    // The only field that is converted rather than copied: the damping key maps to a damping
    // value.
    in.artDamping = artDampingFromKey(s.damping);
    in.leadOff = s.leadOff;
    // Reduced motion feeds perf, and colour-blind mode feeds dashed.
    in.perf = reducedMotion;
    in.dashed = colorBlind;
    return in;
}

}  // namespace orv::monitor
