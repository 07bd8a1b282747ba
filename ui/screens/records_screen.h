#pragma once

#include "ui/screens/screen_page.h"

#include <map>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orv::ui {

// The records screen ("stats", "战绩与存档"): eight figures over the
// history, the run that ended last with its timeline, the save slots newest
// first (continue or delete each), the newest 20 finished runs, and the way
// back. Figures the record does not provide yet read "—".
class RecordsScreen : public ScreenPage {
    Q_OBJECT

  public:
    RecordsScreen(AppShell& shell, QWidget* parent);
    void entered(QWidget* previous) override;

    // Reads the store and the record again.
    void refresh();

  private:
    void addCells(QWidget* parent, QVBoxLayout* column);
    void fillFigures();
    void fillLastRun();
    void fillSaves();
    void fillHistory();

    std::map<std::string, QLabel*> figures_;
    QFrame* lastRun_ = nullptr;
    QLabel* lastRunText_ = nullptr;
    QLabel* savesHeading_ = nullptr;
    QWidget* saves_ = nullptr;
    QWidget* history_ = nullptr;
};

}  // namespace orv::ui
