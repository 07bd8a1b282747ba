/*
 * Turns one run snapshot into every text, mark and flag the monitor display shows. readingsFrom
 * fills the tile array through tilesFor, builds the panel readings and their spoken descriptions,
 * asks monitorAlarmFor for the monitor's own alarm and copies the banner state. Most values hinge
 * on the snapshot's pads flag: without it they become the placeholder, and no alarm or banner is
 * raised. The temperature tile, the CO and apnoea chips and the banner tier and mute are filled
 * either way.
 */
#include "monitor/monitor_readings.h"

#include "common/number_text.h"
#include "content/rhythms.h"

namespace orv::monitor {

namespace {

// Placeholder for a number that cannot be read while the leads are off.
const QString kNone = QStringLiteral("--");
// Stands in the spoken descriptions where the number would be when not connected.
const QString kNotConnected = QStringLiteral("未连接");

// Every plain number on the monitor goes through this shared formatting.
QString num(double x) {
    return QString::fromStdString(jsNumber(x));
}

// A disconnected monitor never flags, and bad outranks warn: connected with SpO₂ 93 gives Warn,
// with SpO₂ 85 gives Bad.
VitalMark markIf(bool connected, bool bad, bool warn = false) {
    if (!connected) return VitalMark::None;
    if (bad) return VitalMark::Bad;
    return warn ? VitalMark::Warn : VitalMark::None;
}

// Builds the tiles in VitalKey order; a null unit in kVitalTiles (the BP tile) takes the label of
// the chosen pressure unit.
std::array<VitalReading, kVitalCount> tilesFor(const RunSnapshot& s, PressureUnit unit) {
    const bool on = s.pads;
    std::array<VitalReading, kVitalCount> tiles;
    for (std::size_t i = 0; i < kVitalCount; ++i) {
        const char* u = kVitalTiles[i].unit;
        tiles[i].unit = u != nullptr ? QString::fromUtf8(u) : pressureUnitLabel(unit);
    }
    // Indexes by VitalKey, so VitalKey values must match the positions in kVitalTiles.
    auto at = [&tiles](VitalKey key) -> VitalReading& { return tiles[static_cast<std::size_t>(key)]; };

    at(VitalKey::Hr).value = on ? num(s.hr) : kNone;
    // Bad at 0, above 130, or between 0 and 50 exclusive: 45 is Bad, 50 is not, 131 is.
    at(VitalKey::Hr).mark = markIf(on, s.hr == 0 || s.hr > 130 || (s.hr > 0 && s.hr < 50));
    at(VitalKey::Spo2).value = on ? num(s.spo2) : kNone;
    // Below 90 is bad; 90 up to under 95 only warns.
    at(VitalKey::Spo2).mark = markIf(on, s.spo2 < 90, s.spo2 < 95);
    // Only BP follows the pressure unit; MAP and CPP stay plain mmHg numbers whatever the unit.
    at(VitalKey::Bp).value =
        on ? formatPressure(s.sbp, unit) + QLatin1Char('/') + formatPressure(s.dbp, unit) : kNone;
    at(VitalKey::Bp).mark = markIf(on, s.sbp < 90);
    at(VitalKey::Map).value = on ? num(s.map) : kNone;
    at(VitalKey::Map).mark = markIf(on, s.map < 65);
    at(VitalKey::Cpp).value = on ? num(s.cpp) : kNone;
    // CPP never marks bad, and warns below 40.
    at(VitalKey::Cpp).mark = markIf(on, false, s.cpp < 40);
    // EtCO₂ keeps the default None mark.
    at(VitalKey::Etco2).value = on ? num(s.etco2) : kNone;
    // The thermometer reads without the monitor leads.
    at(VitalKey::Temp).value = QString::fromStdString(toFixed(s.temp, 1));
    // Warns above 38 even without leads, since markIf is not used here.
    at(VitalKey::Temp).mark = s.temp > 38 ? VitalMark::Warn : VitalMark::None;
    return tiles;
}

}  // namespace

// False without leads. A rhythm not found in the rhythm table counts as pulseless and so alarms. A
// systolic of 0 is not taken as low, while SpO₂ has no such exception. Example: a pulsatile rhythm
// with sbp 0, SpO₂ 98 and HR 80 gives no alarm.
bool monitorAlarmFor(const RunSnapshot& s) {
    if (!s.pads) return false;
    const content::RhythmInfo* info = content::findRhythm(s.rhythm);
    const bool pulsatile = info != nullptr && info->pulsatile;
    return !pulsatile || s.spo2 < 90 || (s.sbp > 0 && s.sbp < 90) || s.hr > 130 || (s.hr > 0 && s.hr < 50);
}

MonitorReadings readingsFrom(const RunSnapshot& s, PressureUnit unit) {
    MonitorReadings r;
    const bool on = s.pads;
    r.connected = on;
    r.tiles = tilesFor(s, unit);

    // Shows the placeholder rather than a stale rate when disconnected.
    r.ecgHr = QStringLiteral("HR ") + (on ? num(s.hr) : kNone);
    r.ecgDescription = QStringLiteral("心电监护波形，当前心率 %1 次/分").arg(on ? num(s.hr) : kNotConnected);
    r.monitorAlarm = monitorAlarmFor(s);
    // The tag shows which kind of alarm it is: plain "ALARM" for a pulsatile rhythm with a number
    // out of range, otherwise the rhythm's name followed by the pulseless suffix.
    if (r.monitorAlarm) {
        const content::RhythmInfo* info = content::findRhythm(s.rhythm);
        if (info != nullptr && info->pulsatile) {
            r.alarmTag = QStringLiteral("ALARM");
        } else {
            // An unknown rhythm key is shown as it came.
            const QString name = info != nullptr ? QString::fromUtf8(info->name.data(), info->name.size())
                                                 : QString::fromStdString(s.rhythm);
            r.alarmTag = name + QStringLiteral(" / 无脉");
        }
    }

    // The arterial reading ignores the chosen unit: raw mmHg numbers through num, not
    // formatPressure.
    const QString bp = num(s.sbp) + QLatin1Char('/') + num(s.dbp);
    r.artReading = (on ? bp : QStringLiteral("--/--")) + QStringLiteral(" mmHg");
    r.artDescription = QStringLiteral("动脉压波形，当前血压 %1 毫米汞柱").arg(on ? bp : kNotConnected);
    r.plethReading = QStringLiteral("SpO₂ %1%").arg(on ? num(s.spo2) : kNone);
    r.plethDescription = QStringLiteral("血氧容积波形，当前血氧 %1%").arg(on ? num(s.spo2) : kNotConnected);
    r.co2Reading = (on ? num(s.etco2) : kNone) + QStringLiteral(" mmHg");
    r.respReading = (on ? num(s.rr) : kNone) + QStringLiteral(" 次/分");

    // The spoken summary lists the rhythm key as stored, the pulse state and every number.
    if (on) {
        r.vitalsDescription =
            QStringLiteral(
                "心律 %1，%2，心率 %3 次/分，血压 %4 比 %5 毫米汞柱，血氧 %6%，呼末二氧化碳 %7 "
                "毫米汞柱，呼吸 %8 次/分")
                .arg(QString::fromStdString(s.rhythm),
                     s.hasPulse ? QStringLiteral("可触及脉搏") : QStringLiteral("无脉搏"), num(s.hr),
                     num(s.sbp), num(s.dbp), num(s.spo2), num(s.etco2), num(s.rr));
    } else {
        r.vitalsDescription = QStringLiteral("尚未连接监护");
    }
    // The CO chip shows above 0.15 whether or not the monitor is connected.
    r.coChip = s.coLevel > 0.15;
    // No chip while no apnoea time remains; the field then stays empty.
    if (s.apneaRemain > 0) r.apneaChip = QStringLiteral("无呼吸 %1s").arg(num(s.apneaRemain));

    // The banner needs leads and at least one reason.
    r.bannerShown = on && !s.alarmReasons.empty();
    // Any tier other than 2, including 0, shows as tier 1.
    r.bannerTier = s.alarmTier == 2 ? 2 : 1;
    r.bannerMuted = s.alarmMuted;
    if (r.bannerShown) {
        QStringList first;
        // At most the first three reasons are joined; the rest are left out of the text.
        for (std::size_t i = 0; i < s.alarmReasons.size() && i < 3; ++i)
            first << QString::fromStdString(s.alarmReasons[i]);
        r.bannerReasons = first.join(QStringLiteral(" · "));
    }
    // Nothing sounds without a banner or while muted; otherwise the banner's tier sounds.
    r.soundingTier = r.bannerShown && !s.alarmMuted ? r.bannerTier : 0;
    return r;
}

}  // namespace orv::monitor
