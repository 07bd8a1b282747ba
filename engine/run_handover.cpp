#include "engine/case_run.h"

#include "common/number_text.h"
#include "common/rounding.h"

namespace orv {

namespace {

std::string whole(double x) {
    return jsNumber(roundHalfUp(x));
}

}  // namespace

// A handover a learner can read out to the arriving team, built from the
// state as it stands.
Sbar CaseRun::sbar() const {
    const bool pulse = hasPulse();
    Sbar h;
    h.s = "患者 " + whole(weightKg) + " kg，目前" + (pulse ? "可触及脉搏" : "未触及脉搏") + "，监护心律：" +
          std::string(meta().name) + "。";
    h.b = std::string("主诉与经过见病历；已行：") + (pads ? "贴片" : "未贴片") + "、" +
          (cprPresses > 0 ? "按压 " + std::to_string(cprPresses) + " 次" : "未按压") + "、" +
          (hasLine() ? "已建通路" : "无通路") + "、" + (epiGiven ? "已给肾上腺素" : "未给肾上腺素") + "。";
    h.a = "当前 BP " + whole(sbp) + "/" + whole(dbp) + " mmHg，HR " + whole(hr) + " 次/分，SpO₂ " +
          whole(spo2) + "%，EtCO₂ " + whole(etco2) + " mmHg，脑存活 " + whole(brain) + " s。";
    h.r = std::string("建议：继续") + (pulse ? "监测与病因治疗" : "高质量按压并每 2 分钟评估心律") + "，" +
          (cause && !cause->empty() ? "重点排查 " + *cause + "。" : "完善可逆病因筛查（5H5T）。");
    return h;
}

}  // namespace orv
