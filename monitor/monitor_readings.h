#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>

#include "engine/run_snapshot.h"
#include "monitor/core/trace_channel.h"
#include "monitor/pressure_format.h"

namespace orv::monitor {

// How a vital-sign tile flags its value.
enum class VitalMark { None, Warn, Bad };

// The seven tiles of the vital-signs column, in display order.
enum class VitalKey : std::size_t { Hr, Spo2, Bp, Map, Cpp, Etco2, Temp, Count };
inline constexpr std::size_t kVitalCount = static_cast<std::size_t>(VitalKey::Count);

// The trace whose colour a tile's number takes, as bedside monitors pair each
// number with its curve; Count: the plain text colour.
struct VitalTileDef {
    const char* key;      // the value's identifier is "v-{key}"
    const char* label;    // UTF-8
    const char* unit;     // UTF-8; nullptr: the chosen pressure unit
    const char* termKey;  // nullptr: no "?" button
    TraceChannel accent;
};

inline constexpr std::array<VitalTileDef, kVitalCount> kVitalTiles = {{
    {"hr", "HR 心率", "bpm", nullptr, TraceChannel::Ecg},
    {"spo2", "SpO₂ 血氧", "%", "spo2", TraceChannel::Pleth},
    {"bp", "BP 血压", nullptr, "sbp", TraceChannel::Art},
    {"map", "MAP 平均动脉压", "mmHg", nullptr, TraceChannel::Art},
    {"cpp", "CPP 冠脉灌注压", "mmHg", nullptr, TraceChannel::Art},
    {"etco2", "EtCO₂", "mmHg", "etco2", TraceChannel::Etco2},
    {"temp", "Temp 体温", "℃", nullptr, TraceChannel::Count},
}};

struct VitalReading {
    QString value;
    QString unit;
    VitalMark mark = VitalMark::None;
    bool operator==(const VitalReading&) const = default;
};

// Everything the monitor display shows for one snapshot, as texts and marks.
struct MonitorReadings {
    bool connected = false;
    std::array<VitalReading, kVitalCount> tiles;

    // ECG panel.
    QString ecgHr;           // "HR 78"
    QString ecgDescription;  // for assistive technology
    bool monitorAlarm = false;
    QString alarmTag;  // "ALARM" or "{rhythm name} / 无脉"

    // Sub-panel readings and descriptions.
    QString artReading, artDescription;
    QString plethReading, plethDescription;
    QString co2Reading;
    QString respReading;

    // Vital-signs panel.
    QString vitalsDescription;
    bool coChip = false;
    QString apneaChip;  // empty: no chip

    // Alarm banner and the sounding alarm.
    bool bannerShown = false;
    int bannerTier = 1;
    QString bannerReasons;  // the first three, joined
    bool bannerMuted = false;
    int soundingTier = 0;  // 0: nothing sounds

    bool operator==(const MonitorReadings&) const = default;
};

// The readings of `snapshot`, blood pressure tiles in `unit`.
MonitorReadings readingsFrom(const RunSnapshot& snapshot, PressureUnit unit);

// The monitor's own alarm: the rhythm has no pulse, or a number is out of the
// bedside range. Independent of the configurable alarm limits.
bool monitorAlarmFor(const RunSnapshot& snapshot);

}  // namespace orv::monitor
