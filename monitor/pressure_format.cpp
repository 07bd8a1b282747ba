/*
 * Formats pressures held in mmHg for display in the chosen unit, and names that unit.
 */
#include "monitor/pressure_format.h"

#include "common/number_text.h"
#include "common/rounding.h"

namespace orv::monitor {

namespace {
constexpr double kKpaPerMmHg = 0.133322;
}

QString formatPressure(double mmHg, PressureUnit unit) {
    // Rounded to one decimal and printed with one: 120 mmHg is 15.998 kPa, which shows as "16.0".
    if (unit == PressureUnit::KPa) return QString::fromStdString(toFixed(roundTo(mmHg * kKpaPerMmHg, 1), 1));
    // mmHg shows as a whole number, rounded half up.
    return QString::fromStdString(jsNumber(roundHalfUp(mmHg)));
}

QString pressureUnitLabel(PressureUnit unit) {
    return unit == PressureUnit::KPa ? QStringLiteral("kPa") : QStringLiteral("mmHg");
}

}  // namespace orv::monitor
