#pragma once

#include "ui/shell_state.h"

#include <QFrame>

#include <string>

class QLabel;
class QPushButton;

namespace orv::ui {

class AppShell;
class BarStrip;
class CardButton;

// The run screen's top bar ("功能栏"), in this order: the product name, the
// patient, the medical record, the rhythm, the dictionary, the checklist
// switch, shortcuts, settings, save, mnemonics, due mistake cards, tools,
// procedures, learning centre, devices, the scene, the exam time left (exam
// runs only), the brain budget, sound and the way back to the menu. It reads
// the shell and calls its operations; the checklist switch is the game
// screen's to act on.
class TopBar : public QFrame {
    Q_OBJECT

  public:
    TopBar(AppShell& shell, QWidget* parent);

    BarStrip* strip() const { return strip_; }
    // Follows the snapshot, the patient and the run; unchanged texts are left alone.
    void refresh();
    void refreshDueCards();
    void refreshAudio();
    // Below 900 px: the bar wraps, the second product name goes, the brain bar narrows.
    void setNarrow(bool narrow);
    void setChecklistShown(bool shown);

  signals:
    void checklistToggled();

  private:
    QPushButton* overlayButton(const QString& text, const char* name, const char* overlay,
                               const QString& tooltip = {});
    QWidget* buildBrand();
    QWidget* buildRhythmPill();
    QWidget* buildScenePill();
    QWidget* buildExamPill();
    QWidget* buildBrain();
    void refreshPatient();
    void refreshRhythm();
    void refreshScene();
    void refreshExam();
    void refreshBrain();

    AppShell& shell_;
    BarStrip* strip_;
    QLabel* brandSub_ = nullptr;
    QLabel* patient_ = nullptr;
    QLabel* rhythm_ = nullptr;
    QPushButton* sop_ = nullptr;
    CardButton* srs_ = nullptr;
    QWidget* scenePill_ = nullptr;
    QLabel* scene_ = nullptr;
    QWidget* examPill_ = nullptr;
    QLabel* exam_ = nullptr;
    QLabel* brainTitle_ = nullptr;
    QFrame* brainTrack_ = nullptr;
    QFrame* brainFill_ = nullptr;
    QLabel* brainTime_ = nullptr;
    QLabel* brainFrozen_ = nullptr;
    QPushButton* audio_ = nullptr;
    bool narrow_ = false;
    // What is shown, to skip work on frames where nothing changed.
    PatientInfo shownPatient_;
    std::string shownRhythm_;
    std::string shownSceneLabel_;
    std::string shownScene_;
    bool shownFromCase_ = false;
    double shownBrain_ = -1;
    double shownFrozen_ = -1;
    std::string shownBrainState_;
    double shownExam_ = -2;
};

}  // namespace orv::ui
