// The result card's post-resuscitation panel: the care checklist after ROSC,
// the death criteria and family exercise after a death, driven through the
// real check boxes and buttons with the application's style sheet.

#include "screen_probe.h"

#include "content/post_care.h"
#include "ui/live_region.h"
#include "ui/screens/post_care_panel.h"
#include "ui/screens/result_card.h"
#include "ui/screens/result_screen.h"

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::testing;

namespace {

using List = std::vector<std::string>;

// Finishes runs with the harness's finishRun and checks the result card's post-care panel through
// real clicks, with the application's style sheet loaded once in initTestCase. The helpers look
// widgets up from the result page again on every call instead of keeping pointers: card reaches
// the ResultCard, panel its PostCarePanel, itemBox a check box by item id. A tick goes from a
// check box into the shell's postCare list, which emits postCareChanged and is shown by the
// summary label and the done line, while the family exercise keeps its choice in the widget alone.
// Pixel counts on grabbed images check the style sheet's colours.
ResultCard* card(ShellHarness& h) {
    return page(h, "result")->findChild<ResultCard*>();
}

// card(h) is used without a check, so a ResultCard must be present; the panel itself may be null,
// which otherOutcomesShowNoPanel asserts.
PostCarePanel* panel(ShellHarness& h) {
    return card(h)->postCarePanel();
}

QCheckBox* itemBox(ShellHarness& h, const char* id) {
    return panel(h)->itemBox(id);
}

QLabel* doneLine(ShellHarness& h) {
    return label(h, "result", "postCareDone");
}

// The done line as the learner sees it: its text, or empty while it is hidden.
QString shownDoneLine(ShellHarness& h) {
    // The done line is absent after a death, so a null line counts as not shown.
    QLabel* line = doneLine(h);
    // isVisibleTo the card, not isVisible, so the answer does not depend on whether the window
    // itself is on screen.
    return line && line->isVisibleTo(card(h)) ? line->text() : QString();
}

// A click on the visible check box or button; the view scrolls to it first.
void click(ShellHarness& h, QAbstractButton* b) {
    QVERIFY(b);
    // Scrolls the panel's own view to the button before pressing it, as a learner would have to.
    panel(h)->ensureWidgetVisible(b);
    QVERIFY(press(b));
}

// How many pixels of `image` inside `area` have exactly `colour`.
int pixelsOf(const QImage& image, const QColor& colour, QRect area = {}) {
    // A null rectangle means the whole image; textArea, for instance, limits the count to the part
    // right of the tick box.
    if (area.isNull()) area = image.rect();
    const QRgb want = colour.rgb();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (want & 0xffffff)) ++n;
    return n;
}

// The text part of a check box, right of its tick box.
QRect textArea(QCheckBox* box) {
    // The first 24 pixels are taken to hold the tick indicator; on a box 200 wide this leaves x
    // from 24 to 199.
    return QRect(24, 0, box->width() - 24, box->height());
}

// pixelsOf matches exactly, so these must be the exact colours the painted text and borders use.
const QColor kOk("#37e07a");
const QColor kAccent("#7ee0c8");

// Saves a picture of the result screen when ORV_SCREENSHOTS names a folder.
void keepScreenshot(ShellHarness& h, const QString& name) {
    const QString dir = qEnvironmentVariable("ORV_SCREENSHOTS");
    // Unset or empty, nothing is written, so ordinary runs leave no files behind.
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    // Pending events are processed so that layout and painting are current before the grab.
    QCoreApplication::processEvents();
    h.root->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    // The whole of the panel's content, scrolled or not.
    panel(h)->widget()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral("-panel.png"));
}

}  // namespace

// Each slot builds its own ShellHarness, so ticks and choices never carry over between tests.
class PostCarePanelTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void ticksAreReportedInTickOrder();
    void allSevenCompleteTheChecklistAndTheLine();
    void aTickUpdatesTheLineInPlace();
    void rebuildsShowTheShellsTicks();
    void shellDropsUnknownAndRepeatedIds();
    void aNewRunStartsWithAnEmptyChecklist();
    void theDeathExerciseKeepsOneChoice();
    void neitherPanelChangesTheRun();
    void otherOutcomesShowNoPanel();
    void theBoxIsCappedAndScrolls();
    void theTextsFitAtBothWindowSizes();
};

void PostCarePanelTest::initTestCase() {
    // The colour and size checks depend on this sheet; if initTestCase fails, Qt Test runs none of
    // the slots.
    QVERIFY(useAppStyleSheet());
}

void PostCarePanelTest::ticksAreReportedInTickOrder() {
    ShellHarness h;
    // A rosc outcome gives the care checklist rather than the death panel.
    finishRun(h, "VF", "standard", "rosc");
    QCOMPARE(label(h, "result", "postCareHeading")->text(),
             QStringLiteral("A28 · 复苏后治疗（post-cardiac arrest care）"));
    QCOMPARE(label(h, "result", "postCareIntro")->text(),
             QStringLiteral("ROSC 只是第一步。逐项勾选你要执行的后复苏措施："));
    QCOMPARE(page(h, "result")->findChildren<QCheckBox*>("postCareItem").size(), 7);
    QCheckBox* ttm = itemBox(h, "ttm");
    // The box's accessible name is the item's text and its description is the hint shown for that
    // item.
    QCOMPARE(ttm->accessibleName(), QStringLiteral("目标温度管理（TTM）32–36 ℃，持续至少 24 小时"));
    QCOMPARE(ttm->accessibleDescription(), QStringLiteral("不要用冰水快速降温到 32 ℃ 以下"));
    // With no ticks the summary reads 0/7 and the done line is hidden, so shownDoneLine returns an
    // empty string.
    QCOMPARE(label(h, "result", "postCareSummary")->text(), QStringLiteral("已完成 0/7 项。"));
    QCOMPARE(shownDoneLine(h), QString());

    std::vector<List> reported;
    // Copies the shell's list at every signal, so each single tick's report is kept in the order
    // it came.
    QObject::connect(&h.shell(), &AppShell::postCareChanged,
                     [&] { reported.push_back(h.shell().state().postCare); });
    // Ticks ttm, then icu, then unticks ttm; the third row expects the count to fall back from 2
    // to 1.
    const struct {
        const char* id;
        const char* summary;
        const char* line;
    } steps[] = {
        {"ttm", "已完成 1/7 项。", "复苏后处理已完成 1 项"},
        {"icu", "已完成 2/7 项。", "复苏后处理已完成 2 项"},
        {"ttm", "已完成 1/7 项。", "复苏后处理已完成 1 项"},
    };
    for (const auto& s : steps) {
        click(h, itemBox(h, s.id));
        QCOMPARE(label(h, "result", "postCareSummary")->text(), QString::fromUtf8(s.summary));
        QCOMPARE(shownDoneLine(h), QString::fromUtf8(s.line));
    }
    // Unticking removes ttm where it stood and leaves icu alone, so the list records tick order
    // rather than checklist order.
    QCOMPARE(reported, std::vector<List>({{"ttm"}, {"ttm", "icu"}, {"icu"}}));
    QVERIFY(!itemBox(h, "ttm")->isChecked());
    QVERIFY(itemBox(h, "icu")->isChecked());

    // A ticked item's text is green, an unticked one's is not; the hint ticks its item too.
    QCoreApplication::processEvents();
    // Only the text area is searched, so green in the tick indicator can't satisfy the check.
    QVERIFY(pixelsOf(itemBox(h, "icu")->grab().toImage(), kOk, textArea(itemBox(h, "icu"))) > 20);
    QCOMPARE(pixelsOf(itemBox(h, "ttm")->grab().toImage(), kOk, textArea(itemBox(h, "ttm"))), 0);
    QVERIFY(pixelsOf(label(h, "result", "postCareHeading")->grab().toImage(), kAccent) > 20);
    QLabel* mapHint = nullptr;
    // Hints are told apart by their `item` property; the last one with the value map is kept.
    for (QLabel* hint : page(h, "result")->findChildren<QLabel*>("postCareHint"))
        if (hint->property("item") == QStringLiteral("map")) mapHint = hint;
    QVERIFY(mapHint);
    QCOMPARE(mapHint->text(), QStringLiteral("液体 + 去甲肾上腺素滴定"));
    panel(h)->ensureWidgetVisible(mapHint);
    // A click on the hint label ticks its item, which is added after icu, the one already ticked.
    QTest::mouseClick(mapHint, Qt::LeftButton);
    QCOMPARE(h.shell().state().postCare, List({"icu", "map"}));
    QVERIFY(itemBox(h, "map")->isChecked());
}

void PostCarePanelTest::allSevenCompleteTheChecklistAndTheLine() {
    ShellHarness h;
    finishRun(h, "VF", "standard", "rosc");
    // This order differs from the panel's own, so the comparison below shows that the shell keeps
    // the order the ticks were made in.
    const List order = {"icu", "glucose", "ttm", "neuro", "map", "ecg", "oxygen"};
    for (const std::string& id : order)
        click(h, itemBox(h, id.c_str()));
    QCOMPARE(h.shell().state().postCare, order);
    QLabel* summary = label(h, "result", "postCareSummary");
    QCOMPARE(summary->text(),
             QStringLiteral("复苏后处理完整：TTM + 血流动力学 + 氧合 + 病因 + 神经预后，五项齐备。"));
    // With all seven ticked the summary changes to the completion sentence and gains tone ok,
    // which the style sheet paints in kOk, as the pixel count shows.
    QCOMPARE(summary->property("tone").toString(), QStringLiteral("ok"));
    QCoreApplication::processEvents();
    panel(h)->ensureWidgetVisible(summary);
    QVERIFY(pixelsOf(summary->grab().toImage(), kOk) > 20);
    QCOMPARE(shownDoneLine(h), QStringLiteral("复苏后处理已完成 7 项"));

    // Unticking one item brings back the counting format and clears the tone to an empty string.
    click(h, itemBox(h, "map"));
    QCOMPARE(summary->text(), QStringLiteral("已完成 6/7 项。"));
    QCOMPARE(summary->property("tone").toString(), QString());
    QCOMPARE(shownDoneLine(h), QStringLiteral("复苏后处理已完成 6 项"));
}

void PostCarePanelTest::aTickUpdatesTheLineInPlace() {
    ShellHarness h;
    // Factors and 40 notes make the card tall enough to scroll, so that the check on the scroll
    // position means something.
    finishRun(h, "VF", "standard", "rosc", [](CaseRun& r) {
        r.lastRoscFactors = {"基础 34%", "按压质量 80%"};
        for (int i = 0; i < 40; ++i)
            r.note("记录 " + std::to_string(i), "info");
    });
    // Panel, factors, the done line, then the replay buttons.
    QWidget* body = child(h, "result", "resultBody");
    // The y of a widget's top-left corner in the body's coordinates, so widgets in different
    // parents can be ordered.
    const auto top = [body](QWidget* w) { return w->mapTo(body, QPoint(0, 0)).y(); };
    QScrollArea* scroll = card(h)->scrollArea();
    // The done line is a direct child of the result body, not a part of the panel.
    QCOMPARE(doneLine(h)->parentWidget(), body);
    QVERIFY(top(panel(h)) < top(label(h, "result", "roscFactors")));

    QCheckBox* neuro = itemBox(h, "neuro");
    // Scrolls the panel to the box and the card to the panel, and gives the box focus, before the
    // scroll value is read.
    panel(h)->ensureWidgetVisible(neuro);
    scroll->ensureWidgetVisible(panel(h));
    neuro->setFocus();
    const int scrolled = scroll->verticalScrollBar()->value();
    QVERIFY(press(neuro));
    QCoreApplication::processEvents();
    QCOMPARE(child(h, "result", "resultBody"), body);  // not rebuilt
    // The scroll value and focus are read back after the tick has been processed, so a tick that
    // moved either fails here.
    QCOMPARE(scroll->verticalScrollBar()->value(), scrolled);
    QCOMPARE(h.root->focusWidget(), neuro);
    QCOMPARE(shownDoneLine(h), QStringLiteral("复苏后处理已完成 1 项"));
    // After the tick the done line sits below the factors and above the timeline button.
    QVERIFY(top(label(h, "result", "roscFactors")) < top(doneLine(h)));
    QVERIFY(top(doneLine(h)) < top(button(h, "result", "resultTimeline")));
}

void PostCarePanelTest::rebuildsShowTheShellsTicks() {
    ShellHarness h;
    finishRun(h, "VF", "standard", "rosc");
    click(h, itemBox(h, "oxygen"));
    click(h, itemBox(h, "ecg"));
    // The result screen shown again, as a language switch rebuilds it.
    static_cast<ResultScreen*>(page(h, "result"))->entered(nullptr);
    // The boxes are checked again from the shell's list after the page is entered anew.
    QCOMPARE(itemBox(h, "oxygen")->isChecked(), true);
    QCOMPARE(itemBox(h, "ecg")->isChecked(), true);
    QCOMPARE(itemBox(h, "ttm")->isChecked(), false);
    QCOMPARE(label(h, "result", "postCareSummary")->text(), QStringLiteral("已完成 2/7 项。"));
    QCOMPARE(shownDoneLine(h), QStringLiteral("复苏后处理已完成 2 项"));
    // A rebuild of the card alone also keeps the done line and the shell's list as they were.
    card(h)->rebuild();
    QCOMPARE(shownDoneLine(h), QStringLiteral("复苏后处理已完成 2 项"));
    QCOMPARE(h.shell().state().postCare, List({"oxygen", "ecg"}));
}

void PostCarePanelTest::shellDropsUnknownAndRepeatedIds() {
    ShellHarness h;
    finishRun(h, "VF", "standard", "rosc");
    QSignalSpy changed(&h.shell(), &AppShell::postCareChanged);
    // The input mixes an unknown id, a repeat of icu and an empty string; the shell keeps the
    // first copy of each known id in order, and signals once for the whole call.
    h.shell().setPostCare({"icu", "bogus", "icu", "", "ttm"});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(h.shell().state().postCare, List({"icu", "ttm"}));
    // The panel follows the shell's list.
    QVERIFY(itemBox(h, "icu")->isChecked());
    QVERIFY(itemBox(h, "ttm")->isChecked());
    QCOMPARE(label(h, "result", "postCareSummary")->text(), QStringLiteral("已完成 2/7 项。"));
    QCOMPARE(shownDoneLine(h), QStringLiteral("复苏后处理已完成 2 项"));
}

void PostCarePanelTest::aNewRunStartsWithAnEmptyChecklist() {
    ShellHarness h;
    finishRun(h, "VF", "standard", "rosc");
    click(h, itemBox(h, "ttm"));
    click(h, itemBox(h, "map"));
    // Starting again clears the shell's list as soon as the new run begins.
    QVERIFY(press(button(h, "result", "againBtn")));
    QCOMPARE(h.shell().state().screen, std::string("game"));
    QVERIFY(h.shell().state().postCare.empty());
    h.run().finish("rosc", "自主循环恢复");
    // One harness frame after the finish, before the result page is read.
    h.frame();
    for (QCheckBox* box : page(h, "result")->findChildren<QCheckBox*>("postCareItem"))
        QVERIFY(!box->isChecked());
    QCOMPARE(label(h, "result", "postCareSummary")->text(), QStringLiteral("已完成 0/7 项。"));
    QCOMPARE(shownDoneLine(h), QString());
}

void PostCarePanelTest::theDeathExerciseKeepsOneChoice() {
    ShellHarness h;
    // The smaller window size, which the scroll-into-view check below has to pass at.
    h.root->resize(1024, 640);
    // Abandoning the run gives a death outcome with the reason checked on the next line.
    finishRun(h, "VF", "standard", "death", [](CaseRun& r) { r.abandon(); });
    QCOMPARE(h.run().outcomeReason, std::string("放弃抢救"));
    // The death panel has neither a summary nor a done line, so both lookups return null.
    QVERIFY(!doneLine(h));
    QVERIFY(!label(h, "result", "postCareSummary"));
    QCOMPARE(label(h, "result", "postCareHeading")->text(), QStringLiteral("A30 · 死亡判定与家属沟通"));
    QCOMPARE(label(h, "result", "deathCriteriaTitle")->text(), QStringLiteral("死亡判定依据（需全部满足）"));
    QCOMPARE(texts(page(h, "result")->findChildren<QLabel*>("deathCriterion")),
             QStringList({"对疼痛刺激无反应、无自主呼吸、无脉搏",
                          "心电监护呈直线（至少 2 个导联、持续 2 分钟以上）",
                          "已排除可逆病因（5H5T）并完成规范复苏", "由两名医师共同确认并记录死亡时间"}));
    QCOMPARE(label(h, "result", "familyPrompt")->text(), QStringLiteral("选择你要对家属说的话："));
    const QList<QAbstractButton*> buttons = page(h, "result")->findChildren<QAbstractButton*>("familyChoice");
    QCOMPARE(buttons.size(), 3);
    QStringList order;
    for (QAbstractButton* b : buttons)
        order << b->property("key").toString();
    QCOMPARE(order, QStringList({"empathy", "blunt", "avoid"}));
    QCOMPARE(buttons[1]->accessibleName(), QStringLiteral("「人已经死了。」"));
    QLabel* feedback = label(h, "result", "familyFeedback");
    // The feedback label stays hidden until a choice is made.
    QVERIFY(!feedback->isVisibleTo(panel(h)));

    QAbstractButton* empathy = panel(h)->choiceButton("empathy");
    QAbstractButton* blunt = panel(h)->choiceButton("blunt");
    click(h, empathy);
    // The feedback text for empathy comes straight from the content entry, and its tone is ok.
    QCOMPARE(feedback->text(), QString::fromUtf8(content::findFamilyChoice("empathy")->feedback.data()));
    QCOMPARE(feedback->property("tone").toString(), QStringLiteral("ok"));
    click(h, blunt);
    const QString bluntFeedback = QStringLiteral(
        "不推荐。直接说「人死了」缺乏缓冲，家属易出现强烈应激；应先确认身份、用清晰但不冰冷的语言告知。");
    // Choosing blunt unchecks empathy, so only one of the three is ever checked.
    QVERIFY(!empathy->isChecked());
    QVERIFY(blunt->isChecked());
    QVERIFY(!panel(h)->choiceButton("avoid")->isChecked());
    QCOMPARE(feedback->text(), bluntFeedback);
    QCOMPARE(feedback->property("tone").toString(), QStringLiteral("warn"));
    QVERIFY(feedback->isVisibleTo(panel(h)));
    // The answer is brought into the box's view, at 1024 × 640 too.
    QCoreApplication::processEvents();
    // The feedback's rectangle in viewport coordinates has to fit wholly inside the view.
    const QRect shown(feedback->mapTo(panel(h)->viewport(), QPoint(0, 0)), feedback->size());
    QVERIFY(panel(h)->viewport()->rect().contains(shown));
    // Announced through the shell's live region, at once although the first came just before.
    QCOMPARE(h.root->announcer()->text(), bluntFeedback);

    // Only the chosen one carries the accent border.
    QCoreApplication::processEvents();
    // Samples the middle pixel of the top row, where the border is drawn.
    const auto topEdge = [](QAbstractButton* b) {
        const QImage shot = b->grab().toImage();
        return QColor(shot.pixel(shot.width() / 2, 0));
    };
    QCOMPARE(topEdge(blunt), kAccent);
    QVERIFY(topEdge(empathy) != kAccent);

    // The choice lives in the widget only: a rebuild shows none.
    card(h)->rebuild();
    for (QAbstractButton* b : page(h, "result")->findChildren<QAbstractButton*>("familyChoice"))
        QVERIFY(!b->isChecked());
    QVERIFY(!label(h, "result", "familyFeedback")->isVisibleTo(panel(h)));
}

void PostCarePanelTest::neitherPanelChangesTheRun() {
    // Each outcome gets a fresh harness, so the checks on one can't affect the other.
    for (const char* outcome : {"rosc", "death"}) {
        ShellHarness h;
        finishRun(h, "VF", "standard", outcome);
        // The run's JSON is kept before any click, to compare with afterwards.
        const Json before = h.run().toJSON();
        // The panel's kind decides which exercise is carried out: every tick for care, two choices
        // for the death panel.
        if (panel(h)->kind() == assessment::PostCarePanelKind::Care) {
            for (const content::PostCareItem& item : content::postCareItems())
                click(h, itemBox(h, std::string(item.id).c_str()));
            QCOMPARE(h.shell().state().postCare.size(), std::size_t(7));
        } else {
            click(h, panel(h)->choiceButton("empathy"));
            click(h, panel(h)->choiceButton("avoid"));
        }
        // A few frames pass so that any effect the clicks had on the run has time to appear.
        h.runFrames(5);
        // The serialised texts are compared as QStrings so that a mismatch prints both documents.
        QCOMPARE(QString::fromStdString(toJsonText(h.run().toJSON())),
                 QString::fromStdString(toJsonText(before)));
    }
}

void PostCarePanelTest::otherOutcomesShowNoPanel() {
    ShellHarness h;
    finishRun(h, "VF", "standard", "rosc");
    // Both a value the panel does not know and no outcome at all are tried.
    for (std::optional<std::string> outcome :
         {std::optional<std::string>("unknown"), std::optional<std::string>()}) {
        h.run().outcome = outcome;
        // A list is set before the rebuild, so the absent panel can't be blamed on an empty list.
        h.shell().setPostCare({"ttm"});
        card(h)->rebuild();
        QVERIFY(!panel(h));
        QVERIFY(!page(h, "result")->findChild<PostCarePanel*>());
        QVERIFY(!doneLine(h));
        // A tick reported without a checklist on screen changes nothing there.
        h.shell().setPostCare({"ttm", "map"});
        QVERIFY(!doneLine(h));
    }
}

void PostCarePanelTest::theBoxIsCappedAndScrolls() {
    ShellHarness h;
    // The larger window size; the 40 notes below make the card itself scroll as well.
    h.root->resize(1440, 900);
    finishRun(h, "VF", "standard", "rosc", [](CaseRun& r) {
        for (int i = 0; i < 40; ++i)
            r.note("记录 " + std::to_string(i), "info");
    });
    QCoreApplication::processEvents();
    PostCarePanel* box = panel(h);
    // The box's height stays under its cap, from 200 to 306 pixels, so its own content must
    // scroll.
    QVERIFY(box->height() <= 306);
    QVERIFY(box->height() > 200);
    QScrollBar* inner = box->verticalScrollBar();
    QVERIFY(inner->maximum() > 0);
    QScrollBar* outer = card(h)->scrollArea()->verticalScrollBar();
    QVERIFY(outer->maximum() > 0);

    // Scrolls the card so the box shows with no margin, putting the viewport's centre on screen.
    card(h)->scrollArea()->ensureWidgetVisible(box, 0, 0);
    // A wheel turn over the middle of the box as the window system delivers it:
    // to the widget under the mouse, marked as coming from the user, so that
    // the application passes it on to the parents while it is not taken.
    const auto wheelDown = [&h, box] {
        // The centre of the box's view, in the root window's coordinates.
        const QPoint at = box->viewport()->mapTo(h.root.get(), box->viewport()->rect().center());
        // childAt returns the deepest widget under that point, which has to belong to the box.
        QWidget* under = h.root->childAt(at);
        QVERIFY(under && box->isAncestorOf(under));
        const QPoint local = under->mapFrom(h.root.get(), at);
        // An angle delta of (0, -120) is one standard wheel notch downward, with no pixel delta.
        QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        // notify delivers the event at once and to that widget, the way the window system's
        // delivery would.
        qApp->notify(under, &wheel);
    };
    // Inside its range the wheel scrolls the box, not the card.
    inner->setValue(0);
    // The card's scroll value before the turn, to show it stays put.
    int cardAt = outer->value();
    wheelDown();
    QVERIFY(inner->value() > 0);
    QCOMPARE(outer->value(), cardAt);
    // At its end the wheel goes on to the card.
    inner->setValue(inner->maximum());
    cardAt = outer->value();
    wheelDown();
    // The box stays at its end while the card's value grows.
    QCOMPARE(inner->value(), inner->maximum());
    QVERIFY(outer->value() > cardAt);

    // A smaller window lowers the cap with it.
    h.root->resize(1024, 640);
    QCoreApplication::processEvents();
    // At 1024 × 640 the cap falls to at most 217 pixels.
    QVERIFY(panel(h)->height() <= 217);
}

void PostCarePanelTest::theTextsFitAtBothWindowSizes() {
    // Two sizes times two outcomes give four separate harnesses.
    for (const QSize size : {QSize(1024, 640), QSize(1440, 900)}) {
        for (const char* outcome : {"rosc", "death"}) {
            ShellHarness h;
            h.root->resize(size);
            finishRun(h, "VF", "standard", outcome, [](CaseRun& r) {
                r.lastRoscFactors = {"基础 34%", "按压质量 80%"};
            });
            if (panel(h)->kind() == assessment::PostCarePanelKind::Care) {
                // All seven: the completion sentence is the longest summary.
                for (const content::PostCareItem& item : content::postCareItems())
                    click(h, itemBox(h, std::string(item.id).c_str()));
            } else {
                // One choice shows the feedback label, so its text is part of the check.
                click(h, panel(h)->choiceButton("empathy"));
            }
            QCoreApplication::processEvents();
            // Every text of the panel lies inside the box's view and has the
            // room its one line (or its wrapped lines) needs.
            QWidget* view = panel(h)->viewport();
            for (QWidget* w : panel(h)->widget()->findChildren<QWidget*>()) {
                // Only visible labels and buttons are checked; other widgets and hidden ones are
                // skipped.
                if (!w->isVisibleTo(view) || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
                    continue;
                const QRect at(w->mapTo(view, QPoint(0, 0)), w->size());
                // The widget must start at or right of the view's left edge and end before its
                // right edge; the object name in the message says which one failed.
                QVERIFY2(at.left() >= 0 && at.right() < view->width(), qPrintable(w->objectName()));
                const auto* l = qobject_cast<QLabel*>(w);
                // A wrapping label may be narrower than its one-line width, so only its minimum
                // width is asked of it; other widgets need their whole size hint.
                const int needed = l && l->wordWrap() ? l->minimumSizeHint().width() : w->sizeHint().width();
                QVERIFY2(w->width() >= needed, qPrintable(w->objectName()));
            }
            // The card and the box are both scrolled to the top, so the screenshot starts at the
            // panel's beginning.
            card(h)->scrollArea()->ensureWidgetVisible(panel(h), 0, 0);
            panel(h)->verticalScrollBar()->setValue(0);
            // The name encodes outcome and size, for instance post-care-rosc-1024x640.
            keepScreenshot(
                h, QStringLiteral("post-care-%1-%2x%3").arg(outcome).arg(size.width()).arg(size.height()));
        }
    }
}

QTEST_MAIN(PostCarePanelTest)
#include "post_care_panel_test.moc"
