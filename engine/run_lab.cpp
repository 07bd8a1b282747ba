#include "engine/case_run.h"

#include "common/rounding.h"

#include <array>

namespace orv {

namespace {

struct PotassiumRow {
    double from;  // the row applies at or above this level (or below, for low rows)
    bool low;
    PotassiumEcg ecg;
};

const std::array<PotassiumRow, 7>& potassiumRows() {
    static const std::array<PotassiumRow, 7> rows{{
        {8.5,
         false,
         {"正弦波 → 停搏", 1.6, true, true, true, 0, false, false,
          "K⁺ ≥8.5 mmol/L：QRS 与 T 波融合成正弦波，随时心脏停搏"}},
        {7.5,
         false,
         {"正弦波前期", 1.5, true, true, false, 0, false, false,
          "K⁺ 7.5–8.5 mmol/L：QRS 显著增宽，接近正弦波"}},
        {6.5,
         false,
         {"QRS 增宽", 1.3, true, false, false, 0, false, false, "K⁺ 6.5–7.5 mmol/L：QRS 增宽，P 波变平"}},
        {5.5,
         false,
         {"T 波高尖", 1.15, false, false, false, 0, false, false,
          "K⁺ 5.5–6.5 mmol/L：T 波高尖对称，基底变窄"}},
        {2,
         true,
         {"尖端扭转型高危", 0.8, false, false, false, 0.9, true, true,
          "K⁺ <2.0 mmol/L：U 波显著、频发室早，随时尖端扭转型室速"}},
        {2.5,
         true,
         {"室早", 0.85, false, false, false, 0.7, true, false, "K⁺ 2.0–2.5 mmol/L：U 波明显，频发室性早搏"}},
        {3,
         true,
         {"U 波", 0.9, false, false, false, 0.45, false, false, "K⁺ 2.5–3.0 mmol/L：T 波低平，U 波出现"}},
    }};
    return rows;
}

}  // namespace

// Blood draws and their reports arrive with the laboratory model.
void CaseRun::tickLab(double) {}

PotassiumEcg CaseRun::potassiumEcgNow() const {
    const double k = roundTo(kNow, 1);
    for (const PotassiumRow& row : potassiumRows()) {
        if (row.low ? k < row.from : k >= row.from) return row.ecg;
    }
    return {"正常", 1, false, false, false, 0, false, false, "血钾正常"};
}

Ecg12Reading CaseRun::ecg12Report() const {
    if (baseRhythm == "MI" || cause == "thrombosisCoronary") {
        return {"anterior",
                "前壁 STEMI",
                {"V1", "V2", "V3", "V4"},
                {"II", "III", "aVF"},
                "V1–V4 ST 段抬高伴 R 波递增不良，提示前降支近段闭塞"};
    }
    return {"none", "未见 ST 段抬高", {}, {}, "按 12 导联排查缺血、电解质与心包改变"};
}

}  // namespace orv
