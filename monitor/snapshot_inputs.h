#pragma once

#include "engine/run_snapshot.h"
#include "monitor/core/waveform_inputs.h"

namespace orv::monitor {

// What the generator is fed on one frame: the run's numbers and ECG shape
// flags from the snapshot, plus the two display modes of the learner.
WaveformInputs waveformInputsFrom(const RunSnapshot& snapshot, bool reducedMotion, bool colorBlind);

}  // namespace orv::monitor
