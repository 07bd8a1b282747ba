/*
 * Maps the run's damping key to ArtDamping by exact, case-sensitive comparison, defaulting to
 * Normal.
 */
#include "monitor/core/waveform_inputs.h"

namespace orv::monitor {

ArtDamping artDampingFromKey(std::string_view key) {
    if (key == "over") return ArtDamping::Over;
    if (key == "under") return ArtDamping::Under;
    return ArtDamping::Normal;
}

}  // namespace orv::monitor
