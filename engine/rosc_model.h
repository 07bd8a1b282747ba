#pragma once

#include "engine/run_types.h"

namespace orv {

// Probability that a shock or an assessment restores circulation, with the
// factors that made it, in the order applied. p is kept within 0.05..0.95.
RoscResult roscProbability(const RoscContext& c, bool withFactors = true);

// Fibrillation amplitude after `vfDownSec` seconds pulseless in VF (coarse
// fibrillation fades to fine).
double fibrillationAmplitude(double vfDownSec);

}  // namespace orv
