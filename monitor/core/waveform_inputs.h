#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::monitor {

// ECG shape flags of the current frame, as the run reports them. An empty
// optional means the run gave no value, which selects the trace's default.
struct EcgShape {
    std::optional<double> st;     // ST elevation height in display units (0.22 when absent)
    std::optional<double> vfAmp;  // fibrillation amplitude (0.9 when absent)
    bool wide = false;            // wide QRS complexes
    bool sine = false;            // sine-wave pattern
    std::optional<double> uWave;  // extra U-wave height
    std::optional<double> tPeak;  // T-wave peaking factor (1 when absent)

    bool operator==(const EcgShape&) const = default;
};

// Arterial-line damping as set on the monitor.
enum class ArtDamping { Normal, Over, Under };

// The run's damping key ("normal", "over", "under"); any other key gives Normal.
ArtDamping artDampingFromKey(std::string_view key);

// What the shell hands the generator every frame, taken from the run snapshot
// and the accessibility flags.
struct WaveformInputs {
    bool pads = false;     // monitor connected
    std::string rhythm;    // rhythm key
    double hr = 0;         // beats per minute
    double rr = 0;         // breaths per minute
    double spo2 = 0;       // percent
    double sbp = 0;        // systolic pressure, mmHg
    double etco2 = 0;      // end-tidal CO2, mmHg
    bool pulses = false;   // the patient has a pulse
    bool holding = false;  // compressions are being held
    double quality = 0;    // compression quality 0..1
    EcgShape ecg;
    ArtDamping artDamping = ArtDamping::Normal;
    std::vector<std::string> leadOff;  // names of detached ECG leads
    bool perf = false;                 // reduced-motion mode
    bool dashed = false;               // colour-blind mode
};

}  // namespace orv::monitor
