// The rules behind the rescue checklist and the guided hint bar.

#include "ui/screens/run_guides.h"

#include <QObject>
#include <QTest>

using namespace orv;
using namespace orv::ui;

namespace {

// A patient in VF with nothing done yet.
RunSnapshot untreatedVf() {
    // The baseline every row edits: 200 J means the shock item needs only pads and a charge, and
    // SpO2 60 stays under the hint's saturation step, so hint rows must raise it (to 90) to get
    // past that step.
    RunSnapshot s;
    s.rhythm = "VF";
    s.energy = 200;
    s.spo2 = 60;
    return s;
}

// Collects the ids that checklistTicked accepts, walking checklistItems() so the result keeps
// checklist order; QCOMPARE then checks both which items tick and their order. The default empty
// map means no panel mark is set.
QStringList ticked(const RunSnapshot& s, const std::map<std::string, bool>& flags = {}) {
    QStringList out;
    for (const ChecklistItem& item : checklistItems())
        if (checklistTicked(item.id, s, flags)) out << QString::fromUtf8(item.id.data(), item.id.size());
    return out;
}

}  // namespace

class RunGuidesTest : public QObject {
    Q_OBJECT

  private slots:
    void checklistHasTheEightItemsInOrder();
    void checklistTicks_data();
    void checklistTicks();
    void adrenalineTicksOnlyThroughThePanelMark();
    void guidedHintTakesTheFirstMatch_data();
    void guidedHintTakesTheFirstMatch();
    void checklistVisibilityDefault_data();
    void checklistVisibilityDefault();
};

void RunGuidesTest::checklistHasTheEightItemsInOrder() {
    QStringList ids;
    for (const ChecklistItem& item : checklistItems())
        ids << QString::fromUtf8(item.id.data(), item.id.size());
    // The order is fixed; the lookups by index 7 (assess) and 2 (cpr) below rely on it.
    QCOMPARE(ids, QStringList({"pads", "judge", "cpr", "line", "epi", "shock", "vent", "assess"}));
    const ChecklistItem& assess = checklistItems()[7];
    QCOMPARE(QString::fromUtf8(assess.text.data(), assess.text.size()),
             QStringLiteral("临床评估 ROSC（有脉 + SBP≥90 + SpO₂≥88%）"));
    const ChecklistItem& cpr = checklistItems()[2];
    QCOMPARE(QString::fromUtf8(cpr.hint.data(), cpr.hint.size()),
             QStringLiteral("按住 CPR 按钮；中断 < 10 秒"));
}

// Each change is a '+'-joined list of edits to untreated VF. The rows pin the thresholds:
// compressions tick only above 0.2, so 0.2 itself does not; a central line alone leaves the line
// unticked; shock ticks while charging or charged only with pads on, at 100 J or 200 J but not at
// 50 J; pads also tick the rhythm judgement; ROSC ticks only assess, and death ticks nothing.
void RunGuidesTest::checklistTicks_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("ticked");
    QTest::newRow("nothing done") << "" << QStringList{};
    QTest::newRow("pads on: pads and rhythm judged") << "pads" << QStringList{"pads", "judge"};
    QTest::newRow("compressions above 0.2") << "cpr0.25" << QStringList{"cpr"};
    QTest::newRow("compressions at 0.2") << "cpr0.2" << QStringList{};
    QTest::newRow("peripheral line") << "iv" << QStringList{"line"};
    QTest::newRow("intraosseous line") << "io" << QStringList{"line"};
    QTest::newRow("central line alone") << "cvc" << QStringList{};
    QTest::newRow("charging at 200 J with pads") << "pads+charging" << QStringList{"pads", "judge", "shock"};
    QTest::newRow("charged at 200 J with pads") << "pads+charged" << QStringList{"pads", "judge", "shock"};
    QTest::newRow("charging without pads") << "charging" << QStringList{};
    QTest::newRow("charging at 50 J") << "pads+charging+50J" << QStringList{"pads", "judge"};
    QTest::newRow("charging at 100 J") << "pads+charging+100J" << QStringList{"pads", "judge", "shock"};
    QTest::newRow("intubated") << "intubated" << QStringList{"vent"};
    QTest::newRow("ventilator on") << "vent" << QStringList{"vent"};
    QTest::newRow("ROSC") << "rosc" << QStringList{"assess"};
    QTest::newRow("death") << "death" << QStringList{};
}

void RunGuidesTest::checklistTicks() {
    QFETCH(QString, change);
    QFETCH(QStringList, ticked);
    RunSnapshot s = untreatedVf();
    // SkipEmptyParts turns the empty change into no parts, so the "nothing done" row checks the
    // untouched baseline.
    const QStringList parts = change.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        if (p == "pads") s.pads = true;
        // The number follows the prefix, e.g. "cpr0.25" gives mid(3) = "0.25", so quality 0.25.
        if (p.startsWith("cpr")) s.cprQuality = p.mid(3).toDouble();
        if (p == "iv") s.iv = true;
        if (p == "io") s.io = true;
        if (p == "cvc") s.cvc = true;
        // Charging sets only a partial progress, with chargeReady left false; the charged case
        // below sets both fields, and both rows tick shock.
        if (p == "charging") s.chargeProgress = 0.4;
        if (p == "charged") {
            s.chargeProgress = 1;
            s.chargeReady = true;
        }
        if (p == "50J") s.energy = 50;
        if (p == "100J") s.energy = 100;
        if (p == "intubated") s.intubated = true;
        if (p == "vent") s.vent = true;
        // The outcome string is the part itself, "rosc" or "death".
        if (p == "rosc" || p == "death") s.outcome = p.toStdString();
    }
    // The :: prefix reaches the free helper, because the fetched QStringList named ticked hides it
    // here.
    QCOMPARE(::ticked(s), ticked);
}

// No snapshot field ticks epi; only the mark in the flags map does it.
void RunGuidesTest::adrenalineTicksOnlyThroughThePanelMark() {
    const RunSnapshot s = untreatedVf();
    QCOMPARE(ticked(s, {{"epi", true}}), QStringList{"epi"});
    // A mark that is present but false counts as absent.
    QCOMPARE(ticked(s, {{"epi", false}}), QStringList{});
    // An id that is not on the checklist stays unticked even when it is marked true.
    QVERIFY(!checklistTicked("unknown", s, {{"unknown", true}}));
}

// The hint is the first unmet step. Rows build state in that order: pads, then compressions, then
// an IV or IO line (a central line alone still counts as no line), then charging, then saturation,
// then the assessment prompt. Asystole skips the charge step. NSR reaches the assessment prompt
// with no compressions and SpO2 still at 60. At 50 J with SpO2 90, the assessment prompt shows
// without any charge.
void RunGuidesTest::guidedHintTakesTheFirstMatch_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("hint");
    const QString step4 = QStringLiteral("第 4 步：选能量 → 点除颤按钮充能 → 放电");
    QTest::newRow("pads off") << "" << QStringLiteral("第 1 步：贴放电极片（没有电极片就没有心电和除颤）");
    QTest::newRow("pads on, weak compressions")
        << "pads" << QStringLiteral("第 2 步：按住「胸外按压 CPR」，让按压质量上去");
    QTest::newRow("compressions good, no line")
        << "pads+cpr" << QStringLiteral("第 3 步：建立通路（IV 或 IO），没有通路给不了药");
    QTest::newRow("central line only counts as no line")
        << "pads+cpr+cvc" << QStringLiteral("第 3 步：建立通路（IV 或 IO），没有通路给不了药");
    QTest::newRow("pads, VF, quality 0.5, IO, 200 J, not charged") << "pads+cpr+io" << step4;
    QTest::newRow("charged, low saturation")
        << "pads+cpr+io+charged" << QStringLiteral("第 5 步：继续按压 + 球囊通气，把 SpO₂ 顶到 88% 以上");
    QTest::newRow("charged, saturation 90")
        << "pads+cpr+io+charged+spo2"
        << QStringLiteral("随时可以点「临床评估（ROSC 判定）」判断是否恢复自主循环");
    QTest::newRow("asystole is not shockable")
        << "pads+cpr+io+asystole" << QStringLiteral("第 5 步：继续按压 + 球囊通气，把 SpO₂ 顶到 88% 以上");
    QTest::newRow("sinus rhythm needs no compressions")
        << "pads+io+nsr" << QStringLiteral("随时可以点「临床评估（ROSC 判定）」判断是否恢复自主循环");
    QTest::newRow("50 J does not call for charging")
        << "pads+cpr+io+50J+spo2"
        << QStringLiteral("随时可以点「临床评估（ROSC 判定）」判断是否恢复自主循环");
}

void RunGuidesTest::guidedHintTakesTheFirstMatch() {
    QFETCH(QString, state);
    QFETCH(QString, hint);
    RunSnapshot s = untreatedVf();
    for (const QString& p : state.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        if (p == "pads") s.pads = true;
        // The hint rows use a fixed quality of 0.5 for compressions.
        if (p == "cpr") s.cprQuality = 0.5;
        if (p == "io") s.io = true;
        if (p == "cvc") s.cvc = true;
        // Unlike checklistTicks, only chargeReady is set here; chargeProgress keeps its default.
        if (p == "charged") s.chargeReady = true;
        if (p == "spo2") s.spo2 = 90;
        if (p == "asystole") s.rhythm = "Asystole";
        if (p == "nsr") s.rhythm = "NSR";
        if (p == "50J") s.energy = 50;
    }
    const std::string_view text = guidedHint(s);
    QCOMPARE(QString::fromUtf8(text.data(), text.size()), hint);
}

// A stored "1" or "0" decides alone, whatever the width. Empty or unrecognised values ("yes",
// "true") fall back to the width: 699 px hides the checklist and 700 px shows it.
void RunGuidesTest::checklistVisibilityDefault_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    QTest::newRow("stored shown, narrow window") << "1" << 650 << true;
    QTest::newRow("stored hidden, wide window") << "0" << 1440 << false;
    QTest::newRow("nothing stored, 650 px") << "" << 650 << false;
    QTest::newRow("nothing stored, 699 px") << "" << 699 << false;
    QTest::newRow("nothing stored, 700 px") << "" << 700 << true;
    QTest::newRow("damaged value, wide window") << "yes" << 1440 << true;
    QTest::newRow("damaged value, narrow window") << "true" << 650 << false;
}

void RunGuidesTest::checklistVisibilityDefault() {
    QFETCH(QString, stored);
    QFETCH(int, width);
    QFETCH(bool, shown);
    QCOMPARE(checklistShownByDefault(stored.toStdString(), width), shown);
}

QTEST_MAIN(RunGuidesTest)
#include "run_guides_test.moc"
