#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace orv::ui {

class AppShell;
struct ScoreView;

// The card of the result screen: the outcome, the score when scoring is
// available, the run's figures, score items, target, mistakes, missed steps,
// ROSC factors, the replay buttons, the last 40 log lines, and the ways on
// (next queued case, menu, another round). Rebuilt from the shell each time
// the result screen opens.
class ResultCard : public QFrame {
    Q_OBJECT

  public:
    ResultCard(AppShell& shell, QWidget* parent);

    void rebuild();
    // The height the card needs at that width to show everything without scrolling.
    int preferredHeight(int width) const;
    QScrollArea* scrollArea() const { return scroll_; }

  private:
    void addSummary(const ScoreView* score);
    void addFigures();
    void addScore(const ScoreView& score);
    void addMistakes();
    void addGaps(const ScoreView& score);
    void addRoscNotes();
    void addReplayButtons();
    void addLog();
    void refreshFooter();
    QLabel* addSection(const QString& heading);

    AppShell& shell_;
    QScrollArea* scroll_;
    QWidget* body_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QPushButton* queue_;
    QPushButton* menu_;
    QPushButton* again_;
};

}  // namespace orv::ui
