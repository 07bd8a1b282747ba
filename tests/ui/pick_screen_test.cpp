// The free-run picker: the rhythms and difficulties it offers, the choice it
// marks and the runs it starts.

#include "screen_probe.h"

#include "content/difficulties.h"
#include "content/rhythms.h"
#include "ui/screens/card_button.h"

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::testing;

namespace {

// Drives the free-run picker the way a learner would: openPicker shows the root window and presses
// the menu's quick-free button, and each test then finds the picker's widgets by object name and
// property. checked gathers the chosen property of every checked button with one object name, so a
// single-choice group is expected to give exactly one entry. Presses on the page are compared
// first with the shell's state and then with the run the shell starts, so picker, shell state and
// game run have to agree.
QStringList checked(ShellHarness& h, const char* name, const char* key) {
    QStringList out;
    // findChildren searches every descendant of the picker page, not only its direct children.
    for (QAbstractButton* b : page(h, "pick")->findChildren<QAbstractButton*>(name))
        if (b->isChecked()) out << b->property(key).toString();
    return out;
}

// Its checks return from this helper alone; the calling test goes on after a failed one, with the
// failure already recorded.
void openPicker(ShellHarness& h) {
    h.root->show();
    QVERIFY(press(button(h, "menu", "quickFree")));
    QCOMPARE(currentPage(h), QStringLiteral("pickScreen"));
}

}  // namespace

// Each slot builds its own ShellHarness, so no choice carries over from one test to the next.
class PickScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void offersTheRhythmsInCatalogueOrder();
    void offersTheDifficultiesAsLabelAndNote();
    void marksTheShellsChoiceAndStartsIt();
    void tutorialRunsOnTheChosenRhythm();
    void backReturnsToTheMenu();
};

void PickScreenTest::offersTheRhythmsInCatalogueOrder() {
    ShellHarness h;
    openPicker(h);
    QCOMPARE(label(h, "pick", "screenHeading")->text(), QStringLiteral("选择病例"));
    // The cards are found by object name; the rhythm property on each is the key that the loop
    // below looks up in the content catalogue.
    const QList<CardButton*> cards = page(h, "pick")->findChildren<CardButton*>("rhythmCard");
    QStringList keys;
    for (const CardButton* c : cards)
        keys << c->property("rhythm").toString();
    // The expected list fixes both which rhythms are offered and their order: 19 keys, with VF
    // first.
    QCOMPARE(keys, QStringList({"VF", "pVT", "VFlutter", "Asystole", "PEA", "NSR", "STachy", "SBrady", "SVT",
                                "VT", "AFib", "AFlutter", "Anaphylaxis", "HyperK", "HypoK", "MI", "HeartFail",
                                "Pneumo", "Tamponade"}));
    for (const CardButton* c : cards) {
        // Every card's key must resolve to a catalogue entry, and the QVERIFY stops the test
        // before a null r is used.
        const content::RhythmInfo* r = content::findRhythm(c->property("rhythm").toString().toStdString());
        QVERIFY(r);
        // The name in the rhythm's own colour, the hint under it.
        const QString name = c->line(0)->text();
        QVERIFY2(name.contains(QString::fromUtf8(r->name.data(), r->name.size())), qPrintable(name));
        QVERIFY2(name.contains(QString::fromUtf8(r->color.data(), r->color.size())), qPrintable(name));
        QCOMPARE(c->line(1)->text(), QString::fromUtf8(r->hint.data(), r->hint.size()));
    }
    // The first card's hint is also pinned to a literal, so a change to VF's hint in the catalogue
    // fails here even though the loop above would still pass.
    QCOMPARE(cards.front()->line(1)->text(), QStringLiteral("立即高质量按压 + 尽快除颤"));
}

void PickScreenTest::offersTheDifficultiesAsLabelAndNote() {
    ShellHarness h;
    openPicker(h);
    QStringList chips;
    // Each chip's text is its label and note joined by a middle dot.
    for (QAbstractButton* b : page(h, "pick")->findChildren<QAbstractButton*>("difficultyChip"))
        chips << b->text();
    QCOMPARE(chips,
             QStringList({"演示 · AI 讲解，不恶化", "引导 · 恶化减半，首次错误只警告", "标准 · 真实恶化速度",
                          "专家 · 恶化更快，诊断隐藏", "考核 · 无提示，计分评级，计入错题"}));
    QCOMPARE(button(h, "pick", "pickBack")->text(), QStringLiteral("返回"));
    QCOMPARE(button(h, "pick", "tutThisRhythm")->text(), QStringLiteral("教程模式（当前心律）"));
    QCOMPARE(button(h, "pick", "pickStart")->text(), QStringLiteral("开始抢救"));
}

void PickScreenTest::marksTheShellsChoiceAndStartsIt() {
    ShellHarness h;
    openPicker(h);
    // Before any press the picker marks the shell's defaults, one rhythm and one difficulty.
    QCOMPARE(checked(h, "rhythmCard", "rhythm"), QStringList{"VF"});
    QCOMPARE(checked(h, "difficultyChip", "difficulty"), QStringList{"guided"});

    // buttonWith picks the button of that object name whose property has the given value.
    QVERIFY(press(buttonWith(h, "pick", "rhythmCard", "rhythm", "PEA")));
    QVERIFY(press(buttonWith(h, "pick", "difficultyChip", "difficulty", "expert")));
    QCOMPARE(checked(h, "rhythmCard", "rhythm"), QStringList{"PEA"});
    QCOMPARE(checked(h, "difficultyChip", "difficulty"), QStringList{"expert"});
    // A press changes the shell's state at once, before any run is started.
    QCOMPARE(h.shell().state().rhythmKey, std::string("PEA"));
    QCOMPARE(h.shell().state().difficulty, std::string("expert"));

    // Starting switches to the game page, and the run takes both choices; a plain start leaves
    // tutorial mode off.
    QVERIFY(press(button(h, "pick", "pickStart")));
    QCOMPARE(currentPage(h), QStringLiteral("gameScreen"));
    QCOMPARE(h.run().rhythm, std::string("PEA"));
    QCOMPARE(h.run().difficulty, std::string("expert"));
    QVERIFY(!h.shell().state().tutorial.active);

    // Back in the picker, the last choice is still marked.
    h.shell().leaveRun();
    h.shell().showScreen("pick");
    QCOMPARE(checked(h, "rhythmCard", "rhythm"), QStringList{"PEA"});
    QCOMPARE(checked(h, "difficultyChip", "difficulty"), QStringList{"expert"});
}

void PickScreenTest::tutorialRunsOnTheChosenRhythm() {
    ShellHarness h;
    openPicker(h);
    QVERIFY(press(buttonWith(h, "pick", "rhythmCard", "rhythm", "SVT")));
    // Exam is chosen before the tutorial starts, yet the checks below expect a guided run: the
    // tutorial keeps the chosen rhythm and overrides the difficulty.
    QVERIFY(press(buttonWith(h, "pick", "difficultyChip", "difficulty", "exam")));
    QVERIFY(press(button(h, "pick", "tutThisRhythm")));
    // Here the shell's screen key is read, not the page's object name.
    QCOMPARE(h.shell().state().screen, std::string("game"));
    QCOMPARE(h.run().rhythm, std::string("SVT"));
    QCOMPARE(h.run().difficulty, std::string("guided"));
    QVERIFY(h.shell().state().tutorial.active);
    // A tutorial run also has tutorialGuarantee set on the run itself.
    QVERIFY(h.run().tutorialGuarantee);
}

void PickScreenTest::backReturnsToTheMenu() {
    ShellHarness h;
    openPicker(h);
    // Back leaves the picker without starting a run.
    QVERIFY(press(button(h, "pick", "pickBack")));
    QCOMPARE(currentPage(h), QStringLiteral("menuScreen"));
}

QTEST_MAIN(PickScreenTest)
#include "pick_screen_test.moc"
