/*
 * Turns the run's current state into device readings for the monitor: temperature by probe,
 * infusion pump alerts, interval measurements, cuff-size bias on non-invasive pressure, arterial
 * damping notes and the SpO₂ site label. Every method is a const read, and the device tick and the
 * alarm state do nothing yet.
 */
#include "engine/case_run.h"

#include "common/rounding.h"

namespace orv {

// Power, oxygen supply, the ear-probe delay and alarm evaluation arrive with
// the device model.
void CaseRun::tickDevices(double) {}

AlarmState CaseRun::alarmState() const {
    return {};
}

TempReport CaseRun::tempReport() const {
    // A surface probe reads 0.8 below core before rounding to one decimal, so a core temp of 36.5
    // shows 35.7.
    if (tempProbe == "surface")
        return {roundTo(temp - 0.8, 1), "体表温度低于核心约 0.5–1 ℃，不能用于复温判定"};
    return {roundTo(temp, 1), "核心体温（食道/膀胱探头）"};
}

PumpStatus CaseRun::pumpStatus() const {
    if (pumpOccluded) return {"occlusion", "管路阻塞：检查三通与穿刺点"};
    if (pumpRemainMl <= 0) return {"empty", "药液将尽：更换注射器"};
    return {"none", ""};
}

Measurement CaseRun::measure() const {
    Measurement m;
    // The RR interval follows from the rate, so a heart rate of 75 gives 800 ms. A rate of zero
    // gives 0 and falls back to a QT of 400.
    const double rrMs = hr > 0 ? roundHalfUp(60000 / hr) : 0;
    m.qrsMs = potassiumEcgNow().wide ? 140 : 90;
    // QT is 0.42 of RR with a cap of 480, so 800 ms gives 336, or 376 when kNow is under 3.
    const double qt = hr > 0 ? std::min(480.0, roundHalfUp(rrMs * 0.42)) : 400;
    m.qtMs = static_cast<int>(kNow < 3 ? qt + 40 : qt);
    m.hrFromRr = static_cast<int>(rrMs);
    return m;
}

NibpCheck CaseRun::nibpCheck() const {
    if (nibpCuff == "adult" && weightKg < 40) return {8, "成人袖带过宽：读数偏高"};
    if (nibpCuff == "pediatric" && weightKg > 60) return {-10, "儿童袖带过窄：读数偏低"};
    if (nibpCuff == "thigh") return {-4, "大腿袖带测压偏低约 5 mmHg"};
    return {0, "袖带尺寸合适"};
}

std::string_view CaseRun::dampingNote() const {
    if (damping == "over") return "过阻尼：波形圆钝、收缩压低、舒张压偏高，MAP 被低估";
    if (damping == "under") return "欠阻尼：波形振铃、收缩压虚高，MAP 被高估";
    return "波形陡直、重搏切迹清晰，读数可靠";
}

std::string_view CaseRun::spo2SiteLabel() const {
    if (spo2Site == "ear") return "耳垂";
    if (spo2Site == "pediatric") return "儿童贴片";
    return "指端";
}

}  // namespace orv
