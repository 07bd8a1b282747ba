// The result card: outcome, figures, score, mistakes, notes, log and the ways on.

#include "screen_probe.h"

#include "ui/screens/log_lines.h"
#include "ui/screens/result_card.h"

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::testing;

namespace {

// Drives finished runs through the shell harness and checks what the result page shows: the
// heading and its tone, the summary line, four figures, grouped mistakes, the score breakdown and
// gaps, ROSC factors, the last log lines and their colours, the buttons that lead on, and the
// card's size. Each slot builds a fresh ShellHarness and ends a run with finishRun, optionally
// editing the CaseRun first in a lambda. It then looks up widgets on the "result" page by object
// name. This helper gathers the texts of all labels with one name, so comparing whole lists also
// checks the order findChildren yields.
QStringList labelTexts(ShellHarness& h, const char* name) {
    return texts(page(h, "result")->findChildren<QLabel*>(name));
}

}  // namespace

class ResultCardTest : public QObject {
    Q_OBJECT

  private slots:
    void deathShowsTheFailureAndItsFigures();
    void roscShowsTheBrainBudgetLeft();
    void theSameMistakeThreeTimesIsOneRow();
    void mistakesUseTheCatalogue();
    void scoreFromTheRecord();
    void roscFactorsAndLog();
    void logLinesWrapAndTakeTheirKindsColour();
    void buttonsLeadOn();
    void cardFitsTheScreen();
};

// A death run: t = 125.7 s shows as 2:05 (125 s is 2 min 5 s), and the fourth figure, the brain
// budget, reads 0s.
void ResultCardTest::deathShowsTheFailureAndItsFigures() {
    ShellHarness h;
    finishRun(h, "VF", "expert", "death", [](CaseRun& r) {
        r.t = 125.7;
        r.cprPresses = 42;
        r.defibAttempts = 2;
    });
    QLabel* heading = label(h, "result", "resultHeading");
    QCOMPARE(heading->text(), QStringLiteral("抢救失败"));
    QCOMPARE(heading->property("tone").toString(), QStringLiteral("bad"));
    // Without scoring the line is the outcome reason alone.
    QCOMPARE(label(h, "result", "resultSummary")->text(), QStringLiteral("脑死亡不可逆 "));
    QCOMPARE(labelTexts(h, "resultFigureValue"), QStringList({"2:05", "42", "2", "0s"}));
    QCOMPARE(labelTexts(h, "resultFigureCaption"),
             QStringList({"抢救用时", "按压次数", "除颤次数", "脑存活耗尽"}));
    // Only the last figure, the brain budget, is checked for the bad tone.
    QCOMPARE(
        page(h, "result")->findChildren<QLabel*>("resultFigureValue").last()->property("tone").toString(),
        QStringLiteral("bad"));
    QVERIFY(labelTexts(h, "sectionHeading").isEmpty());  // no mistakes, no gaps
}

// ROSC changes the last caption to the budget left, and the brain value 97.4 is shown whole as
// 97s.
void ResultCardTest::roscShowsTheBrainBudgetLeft() {
    ShellHarness h;
    finishRun(h, "VF", "standard", "rosc", [](CaseRun& r) { r.brain = 97.4; });
    QCOMPARE(label(h, "result", "resultHeading")->text(), QStringLiteral("抢救成功 · ROSC"));
    QCOMPARE(label(h, "result", "resultHeading")->property("tone").toString(), QStringLiteral("ok"));
    QCOMPARE(labelTexts(h, "resultFigureValue").last(), QStringLiteral("97s"));
    QCOMPARE(labelTexts(h, "resultFigureCaption").last(), QStringLiteral("剩余脑存活"));
}

// Identical ids fold into one row, but the section heading still counts all three. With no
// catalogue entry, the title falls back to the raw id and the fix to a generic pointer to the
// mistake book.
void ResultCardTest::theSameMistakeThreeTimesIsOneRow() {
    ShellHarness h;
    finishRun(h, "VF", "standard", "death", [](CaseRun& r) {
        r.mistakeIds = {"no_clear", "no_clear", "no_clear"};
        r.mistakeCount = 3;
    });
    QCOMPARE(labelTexts(h, "sectionHeading"), QStringList({"本局差错（3）"}));
    QCOMPARE(labelTexts(h, "mistakeTitle"), QStringList({"no_clear"}));
    QCOMPARE(labelTexts(h, "mistakeFix"), QStringList({"查看错题本了解正确做法"}));
    // The rows sit inside a mistakeList container.
    QVERIFY(child<QWidget>(h, "result", "mistakeList"));
}

// Titles come from two sources: the recorder's mistakeTitles (cpr_pause) and the progress
// service's notes (no_clear), which also supply the fix. Rows follow first appearance, so
// cpr_pause leads. Its duplicate raises the heading count to 3 but adds no row, and with no note
// it keeps the generic fix.
void ResultCardTest::mistakesUseTheCatalogue() {
    auto progress = std::make_shared<FakeProgress>();
    progress->notes["no_clear"] = {"放电前未清场", "放电前大声喊「离开」并确认无人接触"};
    ShellHarness h([progress](ShellHarness& self) {
        self.rec.mistakeTitles["cpr_pause"] = "按压中断过长";
        self.customize = [progress](ShellServices& s) { s.progress = progress; };
    });
    finishRun(h, "VF", "standard", "death", [](CaseRun& r) {
        r.mistakeIds = {"cpr_pause", "no_clear", "cpr_pause"};
    });
    QCOMPARE(labelTexts(h, "sectionHeading"), QStringList({"本局差错（3）"}));
    QCOMPARE(labelTexts(h, "mistakeTitle"), QStringList({"按压中断过长", "放电前未清场"}));
    QCOMPARE(labelTexts(h, "mistakeFix"),
             QStringList({"查看错题本了解正确做法", "放电前大声喊「离开」并确认无人接触"}));
}

// The score view comes from the progress service, which also records the profile it was asked to
// score. Because normalized (49) differs from total (54), the summary names both. The target is
// not met, so it shows ✕ with the bad tone; the one gap fills its own section.
void ResultCardTest::scoreFromTheRecord() {
    auto progress = std::make_shared<FakeProgress>();
    ScoreView v;
    v.grade = "C";
    v.total = 54;
    v.normalized = 49;
    v.abandoned = true;
    v.items = {{"时效", 14, 30, "首次除颤 2:40"}, {"按压质量", 25, 25, "平均质量 92%"}};
    v.target = ScoreView::Target{"首次除颤 < 2 min", false, "实际 2:40"};
    v.gaps = {{"建立通路", "没有通路给不了药"}};
    progress->scoreView = v;
    progress->streak = 2;
    ShellHarness h([progress](ShellHarness& self) {
        self.customize = [progress](ShellServices& s) { s.progress = progress; };
    });
    finishRun(h, "VF", "exam", "death");
    // An exam-difficulty run is scored under the "exam" profile.
    QCOMPARE(progress->scoredProfiles.back(), std::string("exam"));
    QCOMPARE(label(h, "result", "resultSummary")->text(),
             QStringLiteral("评级 C · 得分 49（本局原始 54，已按难度归一化） — 脑死亡不可逆 "));
    QCOMPARE(label(h, "result", "resultAbandoned")->text(), QStringLiteral("（主动放弃）"));
    QCOMPARE(label(h, "result", "resultStreak")->text(), QStringLiteral("· 无差错连击 2 局"));
    QCOMPARE(labelTexts(h, "scoreLabel"), QStringList({"时效", "按压质量"}));
    QCOMPARE(labelTexts(h, "scoreValue"), QStringList({"14/30", "25/25"}));
    QCOMPARE(labelTexts(h, "scoreTarget"), QStringList({"✕ 首次除颤 < 2 min"}));
    QCOMPARE(label(h, "result", "scoreTarget")->property("tone").toString(), QStringLiteral("bad"));
    QCOMPARE(labelTexts(h, "sectionHeading"), QStringList({"遗漏的步骤（1）"}));
    QCOMPARE(labelTexts(h, "gapLabel"), QStringList({"建立通路"}));
    QCOMPARE(labelTexts(h, "gapWhy"), QStringList({"没有通路给不了药"}));

    // Equal scores need no note on the normalisation.
    v.normalized = 54;
    v.abandoned = false;
    progress->scoreView = v;
    finishRun(h, "VF", "standard", "death");
    // A standard-difficulty run is scored under the "teaching" profile.
    QCOMPARE(progress->scoredProfiles.back(), std::string("teaching"));
    QCOMPARE(label(h, "result", "resultSummary")->text(), QStringLiteral("评级 C · 得分 54 — 脑死亡不可逆 "));
    // With abandoned false the label is not created at all, so label() finds nothing.
    QVERIFY(!label(h, "result", "resultAbandoned"));
}

// Fifty notes are added and the last is a warning. The log keeps only the final 40, so its first
// line is the entry 40 from the end of the run's full log, which may hold entries besides these
// notes. Times read 0:00 because the run's clock never moved.
void ResultCardTest::roscFactorsAndLog() {
    ShellHarness h;
    finishRun(h, "VF", "standard", "death", [](CaseRun& r) {
        r.lastRoscFactors = {"基础 34%", "按压质量 0%"};
        for (int i = 0; i < 50; ++i)
            r.note("记录 " + std::to_string(i), i == 49 ? "warn" : "info");
    });
    QCOMPARE(label(h, "result", "roscFactors")->text(),
             QStringLiteral("转归因素（B24）：基础 34%；按压质量 0%"));
    auto* log = page(h, "result")->findChild<LogLines*>("resultLog");
    QVERIFY(log);
    const std::vector<LogLines::Line>& lines = log->lines();
    QCOMPARE(lines.size(), std::size_t(40));
    // The newest entry is at the bottom.
    QCOMPARE(lines.back().text, QString::fromStdString(h.run().log.back().msg));
    QCOMPARE(lines.back().tone, QStringLiteral("warn"));
    QCOMPARE(lines.back().time, QStringLiteral("0:00"));
    QCOMPARE(lines.front().text, QString::fromStdString(h.run().log[h.run().log.size() - 40].msg));
}

void ResultCardTest::logLinesWrapAndTakeTheirKindsColour() {
    // The colours come from the application's style sheet, for this test only.
    QVERIFY(useAppStyleSheet());
    // Scope guard whose deleter turns the style sheet off on every exit, including the early
    // return a failed QVERIFY or QCOMPARE makes.
    const std::unique_ptr<void, void (*)(void*)> unstyle(qApp, [](void*) { useAppStyleSheet(false); });
    ShellHarness h;
    // Three 60-character runs joined by spaces make a 182-character danger line that must wrap.
    const std::string longLine(60, 'x');
    finishRun(h, "VF", "standard", "death", [&](CaseRun& r) {
        r.log.clear();
        r.note("胸外按压开始", "info");
        r.note(longLine + " " + longLine + " " + longLine, "danger");
        r.note("已除颤 200 J", "ok");
    });
    auto* log = page(h, "result")->findChild<LogLines*>("resultLog");
    QVERIFY(log);
    // A narrower log wraps its long line onto more rows; three entries never fit in less than three.
    const int rowHeight = QFontMetrics(log->font()).height();
    QVERIFY(log->heightForWidth(300) > log->heightForWidth(600));
    QVERIFY(log->heightForWidth(600) >= 3 * rowHeight);
    // The widget takes the height its own heightForWidth gives at its current width.
    QCOMPARE(log->height(), log->heightForWidth(log->width()));

    const struct {
        const char* tone;
        const char* colour;
    } tones[] = {{"info", "#9db8c7"}, {"ok", "#7ff0b4"}, {"warn", "#ffe9b0"}, {"danger", "#ffc2c9"}};
    // Each of the four tones maps to one fixed colour read from the style sheet.
    for (const auto& t : tones)
        QCOMPARE(log->toneColor(QString::fromLatin1(t.tone)), QColor(t.colour));
    // What it paints: each line in its kind's colour, the times dim.
    const QImage shot = log->grab().toImage();
    // Counts pixels of one colour, comparing RGB only; masking with 0xffffff drops the alpha byte
    // of the grabbed pixels.
    const auto count = [&shot](const QColor& c) {
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += (shot.pixel(x, y) & 0xffffff) == (c.rgb() & 0xffffff);
        return n;
    };
    // Danger and ok lines, and the colour not in the tone table, must each cover more than 20
    // pixels. No warn entry was noted, so the warn colour must be absent.
    QVERIFY(count(QColor("#ffc2c9")) > 20);
    QVERIFY(count(QColor("#7ff0b4")) > 20);
    QVERIFY(count(QColor("#4d6577")) > 20);
    QCOMPARE(count(QColor("#ffe9b0")), 0);
}

// A free PEA run at expert has no queue to continue, so the queue button stays hidden and no
// endless button is made.
void ResultCardTest::buttonsLeadOn() {
    ShellHarness h;
    finishRun(h, "PEA", "expert", "death");
    const auto ended = h.shell().runHandle();
    QVERIFY(!button(h, "result", "resultQueue")->isVisibleTo(page(h, "result")));
    QVERIFY(!button(h, "result", "resultEndless"));

    // The timeline overlay is titled with the rhythm's name and is bound to the run that just
    // ended.
    QVERIFY(press(button(h, "result", "resultTimeline")));
    QCOMPARE(h.shell().overlay(), std::string("timeline"));
    QCOMPARE(h.shell().timelineTitle(), std::string("本局时间轴 · 无脉性电活动"));
    QCOMPARE(h.shell().timelineRun(), ended);
    QVERIFY(press(button(h, "result", "resultDebrief")));
    QCOMPARE(h.shell().overlay(), std::string("debrief"));
    h.shell().closeAllOverlays();

    // The play-again label names the difficulty. Pressing it starts a new run with the same rhythm
    // and difficulty, so the handle changes.
    QAbstractButton* again = button(h, "result", "againBtn");
    QCOMPARE(again->text(), QStringLiteral("再来一局（专家）"));
    QVERIFY(press(again));
    QCOMPARE(h.shell().state().screen, std::string("game"));
    QVERIFY(h.shell().runHandle() != ended);
    QCOMPARE(h.run().rhythm, std::string("PEA"));
    QCOMPARE(h.run().difficulty, std::string("expert"));

    // Finishing the new run and stepping one frame brings the result page back, where the menu
    // button returns to the menu screen.
    h.run().finish("death", "脑死亡不可逆");
    h.frame();
    QCOMPARE(button(h, "result", "resultMenu")->text(), QStringLiteral("返回主菜单"));
    QVERIFY(press(button(h, "result", "resultMenu")));
    QCOMPARE(currentPage(h), QStringLiteral("menuScreen"));
}

void ResultCardTest::cardFitsTheScreen() {
    ShellHarness h;
    finishRun(h, "VF", "standard", "death");
    // The card fits the screen: at most 680 px and 88 % of the height.
    ResultCard* card = page(h, "result")->findChild<ResultCard*>();
    QVERIFY(card->width() <= 680);
    // The +1 leaves a pixel of slack for rounding 88 % of the page height.
    QVERIFY(card->height() <= page(h, "result")->height() * 0.88 + 1);
    QVERIFY(card->width() > 0 && card->height() > 0);
}

QTEST_MAIN(ResultCardTest)
#include "result_card_test.moc"
