#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace orv::ui {

class AppShell;
class PostCarePanel;
struct ScoreView;

// The card of the result screen: the outcome, the score when scoring is
// available, the run's figures, score items, target, mistakes, missed steps,
// the post-resuscitation panel, ROSC factors, the count of care items done,
// the replay buttons, the last 40 log lines, and the ways on (next queued
// case, menu, another round). Rebuilt from the shell each time the result
// screen opens; a tick in the panel updates only the count.
class ResultCard : public QFrame {
    Q_OBJECT

  public:
    ResultCard(AppShell& shell, QWidget* parent);

    void rebuild();
    // The height the card needs at that width to show everything without scrolling.
    int preferredHeight(int width) const;
    QScrollArea* scrollArea() const { return scroll_; }
    // The most height the post-resuscitation panel takes, kept across rebuilds.
    void setPanelCap(int px);
    // The post-resuscitation panel, or null when the outcome has none.
    PostCarePanel* postCarePanel() const { return postCare_; }

  signals:
    // The card's content changed height without a rebuild.
    void contentResized();

  private:
    void addSummary(const ScoreView* score);
    void addFigures();
    void addScore(const ScoreView& score);
    void addMistakes();
    void addGaps(const ScoreView& score);
    void addPostCarePanel();
    void addRoscFactors();
    void addPostCareDone();
    void refreshPostCareDone();
    void addReplayButtons();
    void addLog();
    void refreshFooter();
    QLabel* addSection(const QString& heading);

    AppShell& shell_;
    QScrollArea* scroll_;
    QWidget* body_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    PostCarePanel* postCare_ = nullptr;
    QLabel* postCareDone_ = nullptr;
    int panelCap_ = 0;
    QPushButton* queue_;
    QPushButton* menu_;
    QPushButton* again_;
};

}  // namespace orv::ui
