#pragma once

#include <QString>

namespace orv::monitor {

// How blood pressure is shown. Every internal value, threshold and score stays
// in mmHg; only the displayed text follows this choice.
enum class PressureUnit { MmHg, KPa };

// A pressure given in mmHg as displayed in `unit`: a whole number of mmHg, or
// kPa always with one decimal (120 mmHg reads "16.0").
QString formatPressure(double mmHg, PressureUnit unit);

// "mmHg" or "kPa".
QString pressureUnitLabel(PressureUnit unit);

}  // namespace orv::monitor
