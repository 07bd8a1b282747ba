#include "engine/case_run.h"

#include "common/number_text.h"
#include "engine/bounded.h"

#include <algorithm>

namespace orv {

CrrtStatus CaseRun::crrtStatus() const {
    CrrtStatus s;
    // One decimal, as the potassium panel shows it; insulin and the filter move kNow by fractions.
    if (kNow >= 6) s.reasons.push_back("高钾 " + toFixed(kNow, 1) + " mmol/L");
    const double pH = gasReport().pH;
    if (pH < 7.2) s.reasons.push_back("酸中毒 pH " + jsNumber(pH));
    if (fluidOverload) s.reasons.push_back("容量过负荷");
    if (tags.count("dialysis")) s.reasons.push_back("透析依赖");
    s.indicated = !s.reasons.empty();
    return s;
}

// The scene is asked first: without a filter machine neither access nor the
// indication matters.
void CaseRun::startCrrt() {
    if (scene != "icu" && scene != "er") {
        toast("需要 ICU/急诊的血滤设备", "warn");
        return;
    }
    if (!hasLine()) {
        toast("需要血管通路", "warn");
        return;
    }
    const CrrtStatus s = crrtStatus();
    if (!s.indicated) {
        toast("当前没有 CRRT 指征", "warn");
        return;
    }
    crrtOn = true;
    std::string reasons;
    for (const std::string& r : s.reasons)
        reasons += (reasons.empty() ? "" : "、") + r;
    note("CRRT 启动：" + reasons, "ok");
}

void CaseRun::stopCrrt() {
    crrtOn = false;
    note("CRRT 停止", "info");
}

EcmoAssessment CaseRun::ecmoAssess() const {
    EcmoAssessment a;
    if (!causeHandled()) a.reasons.push_back("病因不可逆，ECMO 无法改善预后");
    if (downTime / 6 > 30) a.reasons.push_back("骤停已超过 30 分钟（游戏 180 秒），神经预后极差");
    if (age > 75) a.reasons.push_back("年龄 >75 岁，需个体化评估");
    a.ok = a.reasons.empty();
    return a;
}

// Needs no line, no free hands and no particular scene; once on, it stays on.
void CaseRun::startEcmo() {
    const EcmoAssessment a = ecmoAssess();
    if (!a.ok) {
        toast("ECMO 条件不足：" + a.reasons.front(), "warn");
        return;
    }
    ecmoOn = true;
    note("VA-ECMO 上机：循环与氧合由膜肺支持", "ok");
}

void CaseRun::tickOrganSupport(double dt) {
    if (crrtOn) lowerBy(kNow, 0.02 * dt, 3.6);
    if (ecmoOn) {
        spo2 = std::max(spo2, 95.0);
        sbp = std::max(sbp, 70.0);
    }
}

}  // namespace orv
