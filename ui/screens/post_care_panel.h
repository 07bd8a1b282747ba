#pragma once

#include "assessment/post_care.h"

#include <QScrollArea>
#include <QVector>

#include <string>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace orv::ui {

class AppShell;

// The result card's teaching panel. After ROSC it is the post-cardiac-arrest
// care checklist: its ticks are the shell's list (it starts from it, reports
// every change to it and follows it). After a death it is the death criteria
// and the family-communication exercise, whose choice lives in this widget
// only. A rounded box that scrolls on its own once taller than its cap; at
// the ends of its scrolling the wheel moves the card.
class PostCarePanel : public QScrollArea {
    Q_OBJECT

  public:
    // `kind` is Care or Death; the card shows no panel for None.
    PostCarePanel(AppShell& shell, assessment::PostCarePanelKind kind, QWidget* parent);

    assessment::PostCarePanelKind kind() const { return kind_; }
    // The most height the box takes; its content scrolls beyond it.
    void setCap(int px);

    QCheckBox* itemBox(const std::string& id) const;
    QAbstractButton* choiceButton(const std::string& key) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    // The panel's height for its width changed (a wrapped line, the feedback shown).
    void contentResized();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildChecklist(QVBoxLayout* column);
    void buildDeathExercise(QVBoxLayout* column);
    // Ticks, colours and the summary from the shell's list.
    void showTicks();
    void choose(const std::string& key);

    AppShell& shell_;
    assessment::PostCarePanelKind kind_;
    QWidget* content_;
    QVector<QCheckBox*> items_;
    QLabel* summary_ = nullptr;
    QButtonGroup* choices_ = nullptr;
    QLabel* feedback_ = nullptr;
    std::string chosen_;
};

}  // namespace orv::ui
