#include "engine/case_run.h"

#include "common/number_text.h"
#include "common/rounding.h"
#include "content/lab_rows.h"

#include <algorithm>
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

constexpr double kLabDrawSec = 15;
// Frame steps do not add up exactly: 900 steps of 1/60 s sum to 0.99999999999998.
constexpr double kLabDoneSlack = 1e-9;

// One measured value of the sheet; `bad` only on the lines that are flagged.
struct Measured {
    std::string_view key;
    double value;
    std::optional<bool> bad;
};

}  // namespace

void CaseRun::lab() {
    if (!caps.lab) {
        toast(std::string(sceneLabel()) + "无化验设备，需转运或床旁血气", "warn");
        return;
    }
    // A stored sheet stays as it was reported, even from a damaged record.
    if (labDrawing || labResult || labReport || labDone) return;
    labDrawing = true;
    labProgress = 0;
    note("抽血送检（15 秒）", "info");
}

// Not a busy action: the draw runs beside whatever else is going on.
void CaseRun::tickLab(double dt) {
    if (!labDrawing) return;
    labProgress = std::min(1.0, labProgress + dt / kLabDrawSec);
    if (labProgress >= 1 - kLabDoneSlack) finishLab();
}

void CaseRun::finishLab() {
    // Only a running draw reports: a second report would replace the
    // potassium the drug checks read.
    if (!labDrawing) return;
    labDrawing = false;
    labDone = true;
    labProgress = 1;

    const bool potassiumCase = baseRhythm == "HyperK" || baseRhythm == "HypoK";
    // Values are rounded once, as printed, and flagged on what is printed.
    const double k = roundTo(baseRhythm == "HyperK"  ? rng.range(6.4, 7.6)
                             : baseRhythm == "HypoK" ? rng.range(2.4, 3)
                                                     : rng.range(3.6, 4.5),
                             1);
    const double wbc = roundTo(rng.range(6, 16), 1);
    const double hb = roundHalfUp(rng.range(88, 152));
    const double lac = roundTo(rng.range(1.2, 4.6), 1);
    const double glu = roundTo(rng.range(5.4, 11.2), 1);
    const double plt = roundHalfUp(rng.range(140, 320));
    const double na = roundHalfUp(rng.range(134, 143));
    const double cr = roundHalfUp(rng.range(58, 132));
    const Measured measured[] = {
        {"wbc", wbc, wbc > 9.5},  {"hb", hb, hb < 130},  {"plt", plt, std::nullopt}, {"k", k, potassiumCase},
        {"na", na, std::nullopt}, {"lac", lac, lac > 2}, {"glu", glu, glu > 6.1},    {"cr", cr, std::nullopt},
    };

    std::vector<LabRow> rows;
    for (const content::LabRowDef& def : content::labRows()) {
        const auto m = std::find_if(std::begin(measured), std::end(measured),
                                    [&](const Measured& x) { return x.key == def.key; });
        if (m == std::end(measured)) continue;
        rows.push_back({std::string(def.key), std::string(def.name), toFixed(m->value, def.decimals),
                        std::string(def.unit), std::string(def.ref), m->bad});
    }

    kNow = k;
    labResult = LabResult{toFixed(k, 1), hb};
    labReport = std::move(rows);
    toast("血常规已出结果（点按钮查看化验单）", potassiumCase ? "danger" : "ok");
    note("血常规回报：K⁺ " + labResult->k + " mmol/L，Hb " + jsNumber(hb) + " g/L", "info");
}

Electrolytes CaseRun::electrolyteReport() const {
    const bool hypoK = baseRhythm == "HypoK";  // from diarrhoea
    const bool dialysis = tags.count("dialysis") > 0;
    Electrolytes e;
    e.na = hypoK ? 132 : dialysis ? 137 : 140;
    e.k = roundTo(kNow, 1);
    e.cl = hypoK ? 108 : 102;
    e.ca = dialysis ? 2.05 : 2.25;
    e.mg = hypoK ? 0.62 : 0.85;
    return e;
}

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
