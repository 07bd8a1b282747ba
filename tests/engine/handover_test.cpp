/*
 * Checks CaseRun::sbar(), the four-part handover text, against exact strings for four runs: a
 * resting sinus run, a VF arrest with interventions set directly on the run, rounding of every
 * reported value, and a fast rhythm whose systolic of 30 counts as pulseless.
 */
#include "engine/case_run.h"
#include "run_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv {
namespace {

using test::plainRun;

TEST(Handover, TellsTheStateAsItStands) {
    const struct {
        const char* name;
        std::string rhythm;
        std::function<void(CaseRun&)> setup;
        const char *s, *b, *a, *r;
    } cases[] = {
        {"a sinus start", "NSR", [](CaseRun&) {}, "患者 71 kg，目前可触及脉搏，监护心律：窦性心律。",
         "主诉与经过见病历；已行：未贴片、未按压、无通路、未给肾上腺素。",
         "当前 BP 118/74 mmHg，HR 78 次/分，SpO₂ 98%，EtCO₂ 38 mmHg，脑存活 150 s。",
         "建议：继续监测与病因治疗，完善可逆病因筛查（5H5T）。"},
        {"an arrest under way", "VF",
         [](CaseRun& r) {
             r.pads = true;
             r.cprPresses = 46;
             r.io = true;
             r.epiGiven = true;
             // A set cause replaces the generic reversible-cause screening in the recommendation
             // with that cause's name.
             r.cause = "hypoxia";
             r.brain = 97.2;
         },
         "患者 71 kg，目前未触及脉搏，监护心律：心室颤动。",
         "主诉与经过见病历；已行：贴片、按压 46 次、已建通路、已给肾上腺素。",
         "当前 BP 0/0 mmHg，HR 0 次/分，SpO₂ 0%，EtCO₂ 0 mmHg，脑存活 97 s。",
         "建议：继续高质量按压并每 2 分钟评估心律，重点排查 hypoxia。"},
        {"numbers round halves up", "NSR",
         [](CaseRun& r) {
             // Each value rounds half up to an integer: 70.5 to 71, 99.5 to 100, 77.5 to 78, 35.5
             // to 36 and 149.5 to 150, while 60.4 and 93.49 round down.
             r.weightKg = 70.5;
             r.sbp = 99.5;
             r.dbp = 60.4;
             r.hr = 77.5;
             r.spo2 = 93.49;
             r.etco2 = 35.5;
             r.brain = 149.5;
         },
         "患者 71 kg，目前可触及脉搏，监护心律：窦性心律。",
         "主诉与经过见病历；已行：未贴片、未按压、无通路、未给肾上腺素。",
         "当前 BP 100/60 mmHg，HR 78 次/分，SpO₂ 93%，EtCO₂ 36 mmHg，脑存活 150 s。",
         "建议：继续监测与病因治疗，完善可逆病因筛查（5H5T）。"},
        {"a perfusing rhythm at systolic 30 has no pulse", "STachy",
         [](CaseRun& r) {
             // At a systolic of 30 the situation line reports no pulse, and the recommendation
             // switches to compression advice even though the rhythm is perfusing.
             r.sbp = 30;
             r.dbp = 18;
             r.hr = 140;
         },
         "患者 71 kg，目前未触及脉搏，监护心律：窦性心动过速。",
         "主诉与经过见病历；已行：未贴片、未按压、无通路、未给肾上腺素。",
         "当前 BP 30/18 mmHg，HR 140 次/分，SpO₂ 96%，EtCO₂ 32 mmHg，脑存活 150 s。",
         "建议：继续高质量按压并每 2 分钟评估心律，完善可逆病因筛查（5H5T）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRun run = plainRun(c.rhythm);
        c.setup(run);
        const Sbar h = run.sbar();
        EXPECT_EQ(h.s, c.s);
        EXPECT_EQ(h.b, c.b);
        EXPECT_EQ(h.a, c.a);
        EXPECT_EQ(h.r, c.r);
    }
}

}  // namespace
}  // namespace orv
