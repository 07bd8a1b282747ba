// The overlay manager: one overlay at a time, Escape, modal focus and the
// backdrop.

#include "shell_fixture.h"

#include "ui/overlay_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace orv;
using namespace orv::ui;
using orv::ui::testing::ShellHarness;

namespace {

// A card with a text field and three buttons, like a searchable dictionary.
QWidget* fieldCard(AppShell&, QWidget* parent) {
    // The line edit is added first, so it is the card's first Tab stop and takes focus when the
    // card opens. The three buttons come after it, with the third as the last stop.
    auto* card = new QFrame(parent);
    card->setObjectName("testCard");
    auto* column = new QVBoxLayout(card);
    auto* field = new QLineEdit(card);
    field->setObjectName("search");
    column->addWidget(field);
    column->addWidget(new QLabel(QStringLiteral("说明"), card));
    for (const char* name : {"first", "second", "third"}) {
        auto* b = new QPushButton(QString::fromLatin1(name), card);
        b->setObjectName(name);
        column->addWidget(b);
    }
    return card;
}

// A focusable widget that counts the Escape presses reaching it.
class KeySink : public QWidget {
  public:
    // StrongFocus lets it take focus, so Escape can be sent straight to it.
    explicit KeySink(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    int escapes = 0;

  protected:
    // Counts Escape without passing it on. A press counted here is one that no overlay handling
    // consumed first.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) ++escapes;
    }
};

// A shell shown and active, with the test card for "dict".
struct ShownShell {
    // Registers the test card for 'dict' before showing, then activates the window so that focus
    // and key events land in it.
    ShownShell() {
        h.root->overlayLayer()->setFactory("dict", fieldCard);
        h.root->show();
        QApplication::setActiveWindow(h.root.get());
    }
    ShellHarness h;
};

template <typename T>
T* inCard(ShellHarness& h, const char* name) {
    // Searches only the current card and returns null when no overlay is open.
    QWidget* card = h.root->overlayLayer()->card();
    return card ? card->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

}  // namespace

// Checks the overlay layer and the shell's overlay calls: switching, unknown keys, Escape routing,
// focus saved and restored, Tab wrapping inside the card, and backdrop clicks.
class OverlayTest : public QObject {
    Q_OBJECT

  private slots:
    void openingOneOverlayClosesAnother();
    void unknownKeysOpenNothing();
    void closeTopOverlayReportsWhetherOneClosed();
    void escapeClosesTheOpenOverlay();
    void escapeInsideATextFieldClosesNothing_data();
    void escapeInsideATextFieldClosesNothing();
    void escapeWithNothingOpenIsNotConsumed();
    void focusMovesIntoTheCardAndBack();
    void tabWrapsInsideTheCard();
    void backdropClickClosesButCardClickDoesNot();
    void everyKeyHasACard();
    void toolsOverlayRefreshesItsReports();
};

void OverlayTest::openingOneOverlayClosesAnother() {
    ShellHarness h;
    QSignalSpy changed(&h.shell(), &AppShell::overlayChanged);
    // Opening a second overlay first closes the old one, so overlayChanged fires with an empty key
    // between the two keys.
    h.shell().openOverlay("pump");
    QCOMPARE(h.shell().overlay(), std::string("pump"));
    QPointer<QWidget> pumpCard = h.root->overlayLayer()->card();
    QVERIFY(pumpCard);

    h.shell().openOverlay("dict");
    QCOMPARE(h.shell().overlay(), std::string("dict"));
    QVERIFY(h.root->overlayLayer()->card() != pumpCard.data());
    // The old card is released through deferred deletion, so the QPointer goes null only after
    // those events are flushed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!pumpCard);
    // pump, then none, then dict
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(1).at(0).toString(), QString());
    QCOMPARE(changed.at(2).at(0).toString(), QStringLiteral("dict"));

    h.shell().closeOverlay("pump");  // not open: nothing happens
    QCOMPARE(h.shell().overlay(), std::string("dict"));
}

void OverlayTest::unknownKeysOpenNothing() {
    ShellHarness h;
    // An unknown key leaves the overlay empty and the layer hidden.
    h.shell().openOverlay("nope");
    QCOMPARE(h.shell().overlay(), std::string());
    QVERIFY(!h.root->overlayLayer()->isVisibleTo(h.root.get()));
}

void OverlayTest::closeTopOverlayReportsWhetherOneClosed() {
    ShellHarness h;
    QVERIFY(!h.shell().closeTopOverlay());
    h.shell().openOverlay("settings");
    QVERIFY(h.shell().closeTopOverlay());
    QCOMPARE(h.shell().overlay(), std::string());
    QVERIFY(!h.root->overlayLayer()->isVisibleTo(h.root.get()));
}

void OverlayTest::escapeClosesTheOpenOverlay() {
    ShownShell s;
    s.h.shell().openOverlay("keys");
    // Opening moved focus into the card, so the key is sent to the widget that now holds it.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_Escape);
    QCOMPARE(s.h.shell().overlay(), std::string());
}

void OverlayTest::escapeInsideATextFieldClosesNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("line edit") << "line";
    QTest::newRow("text area") << "area";
}

void OverlayTest::escapeInsideATextFieldClosesNothing() {
    QFETCH(QString, kind);
    ShownShell s;
    // The area row swaps in a factory that adds a QTextEdit to the same card.
    if (kind == "area") {
        s.h.root->overlayLayer()->setFactory("dict", [](AppShell& shell, QWidget* parent) {
            QWidget* card = fieldCard(shell, parent);
            auto* area = new QTextEdit(card);
            area->setObjectName("area");
            card->layout()->addWidget(area);
            return card;
        });
    }
    s.h.shell().openOverlay("dict");
    QWidget* field = kind == "line" ? static_cast<QWidget*>(inCard<QLineEdit>(s.h, "search"))
                                    : static_cast<QWidget*>(inCard<QTextEdit>(s.h, "area"));
    QVERIFY(field);
    field->setFocus();
    // QTRY_COMPARE spins the event loop until the focus change has settled.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // Escape typed into a text field is left to the field, so the overlay stays open.
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(s.h.shell().overlay(), std::string("dict"));

    // From a button inside the same card Escape closes it.
    QPushButton* button = inCard<QPushButton>(s.h, "first");
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Escape);
    QCOMPARE(s.h.shell().overlay(), std::string());
}

void OverlayTest::escapeWithNothingOpenIsNotConsumed() {
    ShownShell s;
    // The sink sits on the menu page, outside any overlay.
    auto* sink = new KeySink(s.h.root->page("menu"));
    sink->show();
    sink->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), sink);
    QTest::keyClick(sink, Qt::Key_Escape);
    QCOMPARE(sink->escapes, 1);
    // With an overlay open the key is taken.
    s.h.shell().openOverlay("keys");
    // With the overlay open, the Escape sent to the sink closes the overlay and never reaches the
    // sink, so its count stays 1.
    sink->setFocus();
    QTest::keyClick(sink, Qt::Key_Escape);
    QCOMPARE(sink->escapes, 1);
    QCOMPARE(s.h.shell().overlay(), std::string());
}

void OverlayTest::focusMovesIntoTheCardAndBack() {
    ShownShell s;
    // A page button holds focus before the overlay opens, marking the place focus must return to.
    auto* before = new QPushButton(QStringLiteral("之前"), s.h.root->page("menu"));
    before->show();
    before->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), before);

    s.h.shell().openOverlay("dict");
    // The first element that takes Tab focus.
    QCOMPARE(QApplication::focusWidget(), inCard<QLineEdit>(s.h, "search"));
    // Closing hands focus back to the widget that held it before the overlay opened.
    s.h.shell().closeOverlay("dict");
    QCOMPARE(QApplication::focusWidget(), before);

    // Switching straight to another overlay still returns to the same place.
    s.h.shell().openOverlay("dict");
    // Opening keys over dict replaces it but keeps the focus saved when dict opened. Closing keys
    // therefore returns to the page button, not to a widget of the dropped card.
    s.h.shell().openOverlay("keys");
    s.h.shell().closeTopOverlay();
    QCOMPARE(QApplication::focusWidget(), before);
}

void OverlayTest::tabWrapsInsideTheCard() {
    ShownShell s;
    s.h.shell().openOverlay("dict");
    QPushButton* third = inCard<QPushButton>(s.h, "third");
    third->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), third);
    // Tab from the last button wraps to the first stop, the search field, instead of leaving the
    // card. Shift+Tab wraps back the other way.
    QTest::keyClick(third, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), inCard<QLineEdit>(s.h, "search"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), third);
    QTest::keyClick(third, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), inCard<QPushButton>(s.h, "second"));
}

void OverlayTest::backdropClickClosesButCardClickDoesNot() {
    ShownShell s;
    s.h.shell().openOverlay("dict");
    OverlayLayer* layer = s.h.root->overlayLayer();
    QWidget* card = layer->card();
    QVERIFY(layer->isVisible());
    // On the card's label (which takes no clicks) and on the card's edge.
    QTest::mouseClick(card->findChild<QLabel*>(), Qt::LeftButton);
    // A click near the card's top-left corner still lands on the card, so the overlay stays open.
    QTest::mouseClick(layer, Qt::LeftButton, {}, card->geometry().topLeft() + QPoint(2, 2));
    QCOMPARE(s.h.shell().overlay(), std::string("dict"));
    // Point (3, 3) of the layer lies on the backdrop outside the card, so this click closes the
    // overlay.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(s.h.shell().overlay(), std::string());
    QVERIFY(!layer->isVisible());
}

void OverlayTest::everyKeyHasACard() {
    ShellHarness h;
    // Each key in kOverlayKeys must open with the default factories and produce a card; opening
    // the next key replaces the previous one.
    for (const std::string_view key : kOverlayKeys) {
        h.shell().openOverlay(std::string(key));
        QCOMPARE(h.shell().overlay(), std::string(key));
        QVERIFY2(h.root->overlayLayer()->card(), key.data());
    }
}

void OverlayTest::toolsOverlayRefreshesItsReports() {
    ShellHarness h;
    h.shell().startFree("VF", "standard");
    h.runFrames(10);
    // After a few frames the run's values are set by hand, so the reports work from known inputs.
    h.run().kNow = 7.5;
    h.run().ventOn = true;
    h.run().rr = 30;
    // Opening tools computes the reports at once from the run's current values.
    h.shell().openOverlay("tools");
    QCOMPARE(h.shell().state().tools.kecg.stage, h.run().potassiumEcgNow().stage);
    QCOMPARE(h.shell().state().tools.gas.pH, h.run().gasReport().pH);
    QCOMPARE(h.shell().state().tools.mec.compliance, 45.0);
    QCOMPARE(h.shell().state().tools.mec.autoPeep, 20);
    QCOMPARE(h.shell().state().tools.acidBase.label, h.run().acidBaseReport().label);
    QCOMPARE(h.shell().state().tools.elec.k, 7.5);

    // The frame loop refreshes them again once a second has passed.
    h.run().kNow = 2.7;
    h.run().tags.insert("dialysis");
    // Potassium 2.7 and the dialysis tag change the inputs. The 70 frames let the loop refresh the
    // reports without reopening the overlay.
    h.runFrames(70);
    QCOMPARE(h.shell().state().tools.elec.k, 2.7);
    QCOMPARE(h.shell().state().tools.elec.ca, 2.05);
    QCOMPARE(h.shell().state().tools.acidBase.detail, h.run().acidBaseReport().detail);
}

QTEST_MAIN(OverlayTest)
#include "overlay_test.moc"
