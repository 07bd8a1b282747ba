// The monitor display: tiles, marks, the ECG alarm, the lead-off overlay, the
// alarm banner and the term buttons, driven through MonitorPanel::frame().
#include <QSignalSpy>
#include <QTest>

#include "engine/run_snapshot.h"
#include "monitor/alarm_banner.h"
#include "monitor/lead_off_overlay.h"
#include "monitor/monitor_panel.h"
#include "monitor/pressure_format.h"
#include "monitor/term_button.h"
#include "monitor/trace_panel.h"
#include "monitor/trace_view.h"
#include "monitor/vital_tile.h"
#include "monitor/vitals_panel.h"
#include "monitor/warning_chip.h"
#include "sinus_snapshot.h"

using namespace orv;
using namespace orv::monitor;

namespace {

// One 60 Hz frame. show() passes it as the time step, so 60 calls make one simulated second, which
// the blink and pulse tests rely on.
constexpr double kFrame = 1.0 / 60.0;

// The baseline every test edits. headReadingsAndDescriptionsWhenConnected shows it reads HR 78, BP
// 118/74, SpO₂ 98, EtCO₂ 38 and respiration 16.
RunSnapshot sinus() {
    return test::sinusSnapshot();
}

// Non-ASCII literals are decoded as UTF-8 here, while the ASCII ones use QStringLiteral.
QString str(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after, so every test
// gets a fresh, shown panel. A slot ending in _data supplies the rows for the test of the same
// name.
class MonitorPanelTest : public QObject {
    Q_OBJECT

  private:
    MonitorPanel* panel_ = nullptr;

    VitalTile* tile(VitalKey key) const { return panel_->vitalsPanel()->tile(key); }
    TracePanel* ecg() const { return panel_->tracePanel(TraceChannel::Ecg); }
    // Feeds one frame of a snapshot. The panel's readings, marks, banner and animations change
    // only through frame().
    void show(const RunSnapshot& s) { panel_->frame(kFrame, s); }

  private slots:
    // The fixed size matters because the banner's placement is checked against the panel width.
    // Waiting for exposure makes isVisible() reflect the real window, and reset() starts every
    // test from cleared state.
    void init() {
        panel_ = new MonitorPanel;
        panel_->resize(1202, 534);
        panel_->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel_));
        panel_->reset();
    }
    void cleanup() {
        delete panel_;
        panel_ = nullptr;
    }

    // With pads off, every lead-derived tile shows dashes and no mark, even for values that would
    // be bad when connected. The banner stays hidden and the tier stays 0, despite a reason and
    // tier 2 in the snapshot.
    void tilesShowDashesWithoutMarksBeforePads() {
        RunSnapshot s = sinus();
        s.pads = false;
        s.hr = 0;     // would be bad when connected
        s.spo2 = 80;  // would be bad
        s.temp = 38.5;
        s.alarmReasons = {"SpO₂ 过低"};
        s.alarmTier = 2;
        show(s);
        for (VitalKey key :
             {VitalKey::Hr, VitalKey::Spo2, VitalKey::Bp, VitalKey::Map, VitalKey::Cpp, VitalKey::Etco2}) {
            QCOMPARE(tile(key)->value(), QStringLiteral("--"));
            QCOMPARE(tile(key)->mark(), VitalMark::None);
        }
        // The thermometer reads without leads.
        QCOMPARE(tile(VitalKey::Temp)->value(), QStringLiteral("38.5"));
        // 38.5 is above the 38.0 limit checked in tileMarks, so the thermometer keeps warning
        // without leads.
        QCOMPARE(tile(VitalKey::Temp)->mark(), VitalMark::Warn);
        QCOMPARE(ecg()->reading(), QStringLiteral("HR --"));
        QVERIFY(!ecg()->alarmOn());
        QVERIFY(panel_->alarmBanner()->isHidden());
        QCOMPARE(panel_->alarmTier(), 0);
        QCOMPARE(panel_->tracePanel(TraceChannel::Art)->reading(), QStringLiteral("--/-- mmHg"));
        QCOMPARE(panel_->tracePanel(TraceChannel::Pleth)->reading(), str("SpO₂ --%"));
        QCOMPARE(panel_->tracePanel(TraceChannel::Etco2)->reading(), QStringLiteral("-- mmHg"));
        QCOMPARE(panel_->tracePanel(TraceChannel::Resp)->reading(), str("-- 次/分"));
        QCOMPARE(ecg()->traceView()->accessibleDescription(), str("心电监护波形，当前心率 未连接 次/分"));
        QCOMPARE(panel_->vitalsPanel()->accessibleDescription(), str("尚未连接监护"));
    }

    // The overlay covers exactly the ECG trace's geometry, lets mouse events through, and follows
    // the pads flag on every frame in both directions.
    void leadOffOverlayCoversTheEcgOnlyWithoutPads() {
        RunSnapshot s = sinus();
        s.pads = false;
        show(s);
        LeadOffOverlay* overlay = ecg()->leadOffOverlay();
        QVERIFY(overlay != nullptr);
        QVERIFY(overlay->isVisible());
        QCOMPARE(LeadOffOverlay::text(), str("导联线脱落"));
        QVERIFY(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(overlay->geometry(), ecg()->traceView()->geometry());
        show(sinus());
        QVERIFY(!overlay->isVisible());
        s.pads = false;
        show(s);
        QVERIFY(overlay->isVisible());
    }

    // A pulseless VF alarms even with pads on. The tag joins the rhythm's name and the pulseless
    // suffix, and HR 0 is shown as a number marked Bad rather than as dashes.
    void vfWithPadsPulsesAndNamesTheRhythm() {
        RunSnapshot s = sinus();
        s.rhythm = "VF";
        s.hasPulse = false;
        s.hr = 0;
        s.sbp = s.dbp = 0;
        show(s);
        QVERIFY(ecg()->alarmOn());
        QCOMPARE(ecg()->alarmTag(), str("心室颤动 / 无脉"));
        QCOMPARE(tile(VitalKey::Hr)->value(), QStringLiteral("0"));
        QCOMPARE(tile(VitalKey::Hr)->mark(), VitalMark::Bad);
        QCOMPARE(ecg()->reading(), QStringLiteral("HR 0"));
    }

    // The HR limits sit between 130/135 and 49/50, so 130 and 50 do not alarm, while SpO₂ 89 and
    // SBP 89 do. The HR tile is marked only in the HR-driven rows and in PEA; low SpO₂ or SBP
    // alarm the ECG without marking the HR tile. An unknown rhythm code appears verbatim in the
    // tag.
    void monitorAlarmFollowsTheBedsideLimits_data() {
        QTest::addColumn<QString>("rhythm");
        QTest::addColumn<double>("hr");
        QTest::addColumn<double>("spo2");
        QTest::addColumn<double>("sbp");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("hrMark");
        QTest::newRow("sinus") << "NSR" << 78.0 << 98.0 << 118.0 << false << "" << int(VitalMark::None);
        QTest::newRow("hr 135") << "NSR" << 135.0 << 98.0 << 118.0 << true << "ALARM" << int(VitalMark::Bad);
        QTest::newRow("hr 130") << "NSR" << 130.0 << 98.0 << 118.0 << false << "" << int(VitalMark::None);
        QTest::newRow("hr 49") << "SBrady" << 49.0 << 98.0 << 118.0 << true << "ALARM" << int(VitalMark::Bad);
        QTest::newRow("hr 50") << "SBrady" << 50.0 << 98.0 << 118.0 << false << "" << int(VitalMark::None);
        QTest::newRow("spo2 89") << "NSR" << 78.0 << 89.0 << 118.0 << true << "ALARM" << int(VitalMark::None);
        QTest::newRow("sbp 89") << "NSR" << 78.0 << 98.0 << 89.0 << true << "ALARM" << int(VitalMark::None);
        // No measurable pressure is not a low pressure.
        QTest::newRow("sbp 0") << "NSR" << 78.0 << 98.0 << 0.0 << false << "" << int(VitalMark::None);
        QTest::newRow("PEA") << "PEA" << 40.0 << 98.0 << 0.0 << true << str("无脉性电活动 / 无脉")
                             << int(VitalMark::Bad);
        QTest::newRow("unknown rhythm")
            << "Zz" << 78.0 << 98.0 << 118.0 << true << "Zz / 无脉" << int(VitalMark::None);
    }
    // Only rhythm, HR, SpO₂ and SBP are changed from the baseline. The tag is compared only in
    // rows that expect an alarm, since it is not defined otherwise.
    void monitorAlarmFollowsTheBedsideLimits() {
        QFETCH(QString, rhythm);
        QFETCH(double, hr);
        QFETCH(double, spo2);
        QFETCH(double, sbp);
        QFETCH(bool, alarm);
        QFETCH(QString, tag);
        QFETCH(int, hrMark);
        RunSnapshot s = sinus();
        s.rhythm = rhythm.toStdString();
        s.hr = hr;
        s.spo2 = spo2;
        s.sbp = sbp;
        show(s);
        QCOMPARE(ecg()->alarmOn(), alarm);
        if (alarm) QCOMPARE(ecg()->alarmTag(), tag);
        QCOMPARE(int(tile(VitalKey::Hr)->mark()), hrMark);
    }

    // Boundaries: SpO₂ 95 is unmarked, 93 and 90 warn, and 89 is bad; MAP is bad below 65; CPP
    // warns below 40; temperature warns above 38.0. Temperature shows one decimal, and 35.25
    // becomes 35.3. Without pads SpO₂ goes to dashes, but temperature still reads and marks.
    void tileMarks_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("pads");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mark");
        const int spo2 = int(VitalKey::Spo2), map = int(VitalKey::Map), cpp = int(VitalKey::Cpp);
        const int temp = int(VitalKey::Temp), etco2 = int(VitalKey::Etco2);
        QTest::newRow("spo2 95") << spo2 << true << 95.0 << "95" << int(VitalMark::None);
        QTest::newRow("spo2 93") << spo2 << true << 93.0 << "93" << int(VitalMark::Warn);
        QTest::newRow("spo2 90") << spo2 << true << 90.0 << "90" << int(VitalMark::Warn);
        QTest::newRow("spo2 89") << spo2 << true << 89.0 << "89" << int(VitalMark::Bad);
        QTest::newRow("spo2 89 no pads") << spo2 << false << 89.0 << "--" << int(VitalMark::None);
        QTest::newRow("map 65") << map << true << 65.0 << "65" << int(VitalMark::None);
        QTest::newRow("map 64") << map << true << 64.0 << "64" << int(VitalMark::Bad);
        QTest::newRow("cpp 40") << cpp << true << 40.0 << "40" << int(VitalMark::None);
        QTest::newRow("cpp 39") << cpp << true << 39.0 << "39" << int(VitalMark::Warn);
        QTest::newRow("etco2 5") << etco2 << true << 5.0 << "5" << int(VitalMark::None);
        QTest::newRow("temp 38.0") << temp << true << 38.0 << "38.0" << int(VitalMark::None);
        QTest::newRow("temp 38.1") << temp << true << 38.1 << "38.1" << int(VitalMark::Warn);
        QTest::newRow("temp 35.25") << temp << true << 35.25 << "35.3" << int(VitalMark::None);
        QTest::newRow("temp 38.1 no pads") << temp << false << 38.1 << "38.1" << int(VitalMark::Warn);
    }
    void tileMarks() {
        QFETCH(int, key);
        QFETCH(bool, pads);
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(int, mark);
        RunSnapshot s = sinus();
        s.pads = pads;
        switch (VitalKey(key)) {
            case VitalKey::Spo2:
                s.spo2 = value;
                break;
            case VitalKey::Map:
                s.map = value;
                break;
            case VitalKey::Cpp:
                s.cpp = value;
                break;
            case VitalKey::Etco2:
                s.etco2 = value;
                break;
            case VitalKey::Temp:
                s.temp = value;
                break;
            // Fails a row whose key the switch does not set, instead of silently checking an
            // untouched baseline value.
            default:
                QFAIL("no such case");
        }
        show(s);
        QCOMPARE(tile(VitalKey(key))->value(), text);
        QCOMPARE(int(tile(VitalKey(key))->mark()), mark);
    }

    // kPa is mmHg divided by 7.5, written with one decimal: 120/80 gives 16.0/10.7. The low mark
    // at SBP 89 applies in either unit. 0/0 is marked Bad on the tile, although the sbp 0 row
    // shows it does not alarm the ECG.
    void bloodPressureTile_data() {
        QTest::addColumn<bool>("kpa");
        QTest::addColumn<double>("sbp");
        QTest::addColumn<double>("dbp");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("mark");
        QTest::newRow("mmHg") << false << 120.0 << 80.0 << "120/80"
                              << "mmHg" << int(VitalMark::None);
        QTest::newRow("kPa") << true << 120.0 << 80.0 << "16.0/10.7"
                             << "kPa" << int(VitalMark::None);
        QTest::newRow("kPa low") << true << 89.0 << 50.0 << "11.9/6.7"
                                 << "kPa" << int(VitalMark::Bad);
        QTest::newRow("mmHg 90") << false << 90.0 << 60.0 << "90/60"
                                 << "mmHg" << int(VitalMark::None);
        QTest::newRow("mmHg 0") << false << 0.0 << 0.0 << "0/0"
                                << "mmHg" << int(VitalMark::Bad);
    }
    void bloodPressureTile() {
        QFETCH(bool, kpa);
        QFETCH(double, sbp);
        QFETCH(double, dbp);
        QFETCH(QString, value);
        QFETCH(QString, unit);
        QFETCH(int, mark);
        // The unit is set before the frame and changes only the BP tile. The arterial reading and
        // the MAP tile keep mmHg.
        panel_->setPressureUnit(kpa ? PressureUnit::KPa : PressureUnit::MmHg);
        RunSnapshot s = sinus();
        s.sbp = sbp;
        s.dbp = dbp;
        show(s);
        QCOMPARE(tile(VitalKey::Bp)->value(), value);
        QCOMPARE(tile(VitalKey::Bp)->unit(), unit);
        QCOMPARE(int(tile(VitalKey::Bp)->mark()), mark);
        // The arterial head always reads mmHg.
        QCOMPARE(panel_->tracePanel(TraceChannel::Art)->reading(),
                 QStringLiteral("%1/%2 mmHg").arg(sbp).arg(dbp));
        QCOMPARE(tile(VitalKey::Map)->unit(), QStringLiteral("mmHg"));
    }

    // kPa values: 7.5 mmHg gives 1.0 and 300 gives 40.0, and zero keeps its ".0". mmHg rounds to a
    // whole number, with 119.6 and 119.5 both giving 120.
    void formatPressureWritesKpaWithOneDecimal_data() {
        QTest::addColumn<double>("mmHg");
        QTest::addColumn<bool>("kpa");
        QTest::addColumn<QString>("text");
        QTest::newRow("120 kPa") << 120.0 << true << "16.0";
        QTest::newRow("80 kPa") << 80.0 << true << "10.7";
        QTest::newRow("0 kPa") << 0.0 << true << "0.0";
        QTest::newRow("7.5 kPa") << 7.5 << true << "1.0";
        QTest::newRow("300 kPa") << 300.0 << true << "40.0";
        QTest::newRow("119.6 mmHg") << 119.6 << false << "120";
        QTest::newRow("119.5 mmHg") << 119.5 << false << "120";
        QTest::newRow("0 mmHg") << 0.0 << false << "0";
    }
    void formatPressureWritesKpaWithOneDecimal() {
        QFETCH(double, mmHg);
        QFETCH(bool, kpa);
        QFETCH(QString, text);
        QCOMPARE(formatPressure(mmHg, kpa ? PressureUnit::KPa : PressureUnit::MmHg), text);
    }

    // Checks the connected readings and accessible texts built from the baseline values. It also
    // checks the object names by which the trace and the tiles can be found.
    void headReadingsAndDescriptionsWhenConnected() {
        RunSnapshot s = sinus();
        s.hasPulse = true;
        show(s);
        QCOMPARE(ecg()->reading(), QStringLiteral("HR 78"));
        QCOMPARE(ecg()->traceView()->objectName(), QStringLiteral("ecgCanvas"));
        QCOMPARE(ecg()->traceView()->accessibleDescription(), str("心电监护波形，当前心率 78 次/分"));
        TracePanel* art = panel_->tracePanel(TraceChannel::Art);
        QCOMPARE(art->reading(), QStringLiteral("118/74 mmHg"));
        QCOMPARE(art->traceView()->accessibleDescription(), str("动脉压波形，当前血压 118/74 毫米汞柱"));
        TracePanel* pleth = panel_->tracePanel(TraceChannel::Pleth);
        QCOMPARE(pleth->reading(), str("SpO₂ 98%"));
        QCOMPARE(pleth->traceView()->accessibleDescription(), str("血氧容积波形，当前血氧 98%"));
        QCOMPARE(panel_->tracePanel(TraceChannel::Etco2)->reading(), QStringLiteral("38 mmHg"));
        QCOMPARE(panel_->tracePanel(TraceChannel::Resp)->reading(), str("16 次/分"));
        QCOMPARE(panel_->vitalsPanel()->accessibleName(), str("生命体征"));
        QCOMPARE(panel_->vitalsPanel()->accessibleDescription(),
                 str("心律 NSR，可触及脉搏，心率 78 次/分，血压 118 比 74 毫米汞柱，血氧 98%，"
                     "呼末二氧化碳 38 毫米汞柱，呼吸 16 次/分"));
        QVERIFY(panel_->findChild<VitalTile*>(QStringLiteral("v-hr")) == tile(VitalKey::Hr));
        QVERIFY(panel_->findChild<VitalTile*>(QStringLiteral("v-temp")) == tile(VitalKey::Temp));
    }

    // Only SpO₂, BP and EtCO₂ have term buttons. A click emits termRequested with the term key,
    // and BP's key is "sbp". takeFirst() removes each emission, so the count is 1 after every
    // click.
    void termButtonsAskForTheirTermCards() {
        QSignalSpy spy(panel_, &MonitorPanel::termRequested);
        QVERIFY(tile(VitalKey::Hr)->termButton() == nullptr);
        QVERIFY(tile(VitalKey::Map)->termButton() == nullptr);
        QVERIFY(tile(VitalKey::Temp)->termButton() == nullptr);
        const std::pair<VitalKey, const char*> withTerms[] = {
            {VitalKey::Spo2, "spo2"}, {VitalKey::Bp, "sbp"}, {VitalKey::Etco2, "etco2"}};
        for (const auto& [key, term] : withTerms) {
            TermButton* button = tile(key)->termButton();
            QVERIFY(button != nullptr);
            QCOMPARE(button->toolTip(), str("术语解释"));
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.takeFirst().at(0).toString(), QString::fromLatin1(term));
        }
    }

    // Only the first three reasons are shown, joined with " · ", and a fourth is dropped. Tier 2
    // gives the critical title. The banner ignores the mouse, and alarmTierChanged fires once for
    // the first alarm.
    void alarmBannerShowsTheFirstThreeReasons() {
        QSignalSpy tiers(panel_, &MonitorPanel::alarmTierChanged);
        RunSnapshot s = sinus();
        s.alarmReasons = {"心率过快", "SpO₂ 过低", "收缩压过低", "第四条"};
        s.alarmTier = 2;
        show(s);
        AlarmBanner* banner = panel_->alarmBanner();
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->title(), str("危重报警"));
        QCOMPARE(banner->reasons(), str("心率过快 · SpO₂ 过低 · 收缩压过低"));
        QVERIFY(!banner->muted());
        QVERIFY(banner->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(tiers.count(), 1);
        QCOMPARE(tiers.takeFirst().at(0).toInt(), 2);
        // Slides in over 0.18 s of frames.
        QVERIFY(banner->slideProgress() < 1);
        for (int i = 0; i < 12; ++i)
            show(s);
        QCOMPARE(banner->slideProgress(), 1.0);
        // Placed 12 px from the right, at most 360 px wide.
        QCOMPARE(banner->geometry().right() - 10 + 1, panel_->width() - 12);
        QVERIFY(banner->width() - 20 <= 360);

        // Muting keeps the banner on screen but reports tier 0, so no alarm sound is asked for.
        s.alarmMuted = true;
        show(s);
        QVERIFY(banner->isVisible());
        QVERIFY(banner->muted());
        QCOMPARE(tiers.count(), 1);
        QCOMPARE(tiers.takeFirst().at(0).toInt(), 0);  // muted: nothing sounds

        s.alarmMuted = false;
        s.alarmTier = 1;
        s.alarmReasons = {"心率过快"};
        show(s);
        QCOMPARE(banner->title(), str("报警"));
        QCOMPARE(banner->reasons(), str("心率过快"));
        QCOMPARE(tiers.takeFirst().at(0).toInt(), 1);

        // With no reasons the banner hides and the tier drops to 0, although the snapshot still
        // says tier 1.
        s.alarmReasons.clear();
        show(s);
        QVERIFY(banner->isHidden());
        QCOMPARE(tiers.takeFirst().at(0).toInt(), 0);

        s.alarmReasons = {"心率过快"};
        s.alarmTier = 2;
        show(s);
        QCOMPARE(tiers.takeFirst().at(0).toInt(), 2);
        // reset() clears a live alarm, emits tier 0 and hides the banner.
        panel_->reset();
        QCOMPARE(tiers.takeFirst().at(0).toInt(), 0);
        QVERIFY(banner->isHidden());
    }

    // The CO chip appears above 0.15, since 0.16 shows it and 0.15 hides it. The apnea chip shows
    // the remaining seconds while they are above zero.
    void chipsWarnOfCarbonMonoxideAndApnoea() {
        RunSnapshot s = sinus();
        show(s);
        QVERIFY(panel_->vitalsPanel()->coChip()->isHidden());
        QVERIFY(panel_->vitalsPanel()->apneaChip()->isHidden());
        s.coLevel = 0.16;
        s.apneaRemain = 12;
        show(s);
        QVERIFY(panel_->vitalsPanel()->coChip()->isVisible());
        QCOMPARE(panel_->vitalsPanel()->coChip()->text(), str("CO 假性正常"));
        QCOMPARE(panel_->vitalsPanel()->coChip()->toolTip(),
                 str("一氧化碳中毒：脉搏血氧仪读数假性正常，组织仍然缺氧（看血气）"));
        QVERIFY(panel_->vitalsPanel()->apneaChip()->isVisible());
        QCOMPARE(panel_->vitalsPanel()->apneaChip()->text(), str("无呼吸 12s"));
        s.coLevel = 0.15;
        s.apneaRemain = 0;
        show(s);
        QVERIFY(panel_->vitalsPanel()->coChip()->isHidden());
        QVERIFY(panel_->vitalsPanel()->apneaChip()->isHidden());
    }

    // Sixty frames make one second. A marked value's opacity dips to 0.6 in mid-cycle and returns
    // to 1, while the unmarked HR value stays fully opaque throughout.
    void markedValuesBlinkOncePerSecond() {
        RunSnapshot s = sinus();
        s.spo2 = 85;
        VitalTile* spo2 = tile(VitalKey::Spo2);
        VitalTile* hr = tile(VitalKey::Hr);
        double low = 1, high = 0;
        for (int i = 0; i < 60; ++i) {
            show(s);
            low = std::min(low, spo2->valueOpacity());
            high = std::max(high, spo2->valueOpacity());
            QCOMPARE(hr->valueOpacity(), 1.0);
        }
        // Down to 0.6 at mid-cycle, back to full once a second.
        QVERIFY2(std::abs(low - 0.6) < 0.01, qPrintable(QString::number(low)));
        QCOMPARE(high, 1.0);
    }

    // HR 140 is above the 130 limit, so the ECG alarm is on. Within one second its border alpha
    // swings from below 0.4 to above 0.9.
    void ecgBorderPulsesWithTheAlarm() {
        RunSnapshot s = sinus();
        s.hr = 140;
        show(s);
        QVERIFY(ecg()->alarmOn());
        double low = 1, high = 0;
        for (int i = 0; i < 60; ++i) {
            show(s);
            low = std::min(low, ecg()->borderAlpha());
            high = std::max(high, ecg()->borderAlpha());
        }
        QVERIFY(low < 0.4);
        QVERIFY(high > 0.9);
    }

    // The two display flags reach the waveform generator on the next frame. The legend is checked
    // at three lines.
    void displayModesReachTheTracesAndTheLegend() {
        panel_->setDisplayModes(true, true);
        show(sinus());
        QVERIFY(panel_->generator().perf());
        QVERIFY(panel_->generator().dashed());
        QCOMPARE(TracePanel::legendLines().size(), 3);
        panel_->setDisplayModes(false, false);
        show(sinus());
        QVERIFY(!panel_->generator().perf());
        QVERIFY(!panel_->generator().dashed());
    }

    // While the panel is hidden, frames still add samples, so the traces stay continuous, but the
    // tile texts stay at the old 78. The first frame after showing again brings them up to 140.
    void hiddenPanelKeepsSamplingButLeavesItsTextsAlone() {
        show(sinus());
        panel_->hide();
        const auto before = panel_->generator().sampleCount();
        RunSnapshot s = sinus();
        s.hr = 140;
        for (int i = 0; i < 30; ++i)
            panel_->frame(kFrame, s);
        QVERIFY(panel_->generator().sampleCount() > before);
        QCOMPARE(tile(VitalKey::Hr)->value(), QStringLiteral("78"));
        panel_->show();
        show(s);
        QCOMPARE(tile(VitalKey::Hr)->value(), QStringLiteral("140"));
    }

    // A press is recorded by the generator, and a shock sets its flash above 0.5. reset() clears
    // both the presses and the ECG samples.
    void pressesAndShocksReachTheGenerator() {
        show(sinus());
        panel_->onPress();
        QCOMPARE(panel_->generator().presses().size(), std::size_t{1});
        panel_->onShock();
        QVERIFY(panel_->generator().flashT() > 0.5);
        panel_->reset();
        QCOMPARE(panel_->generator().presses().size(), std::size_t{0});
        QCOMPARE(panel_->generator().channel(TraceChannel::Ecg).size(), std::size_t{0});
    }
};

// Creates the Qt application and runs the test slots. The moc include is needed because this
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(MonitorPanelTest)
#include "monitor_panel_test.moc"
