#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace orv::ui {

class AppShell;

// The home screen's "今日状态" card: today's date, the no-mistake streak,
// the mistake cards due, the pass rate, the best score, the daily-case
// streak, the way to the due cards and the newest finished run. Figures the
// learner's record does not provide yet read "—".
class StatusCard : public QFrame {
    Q_OBJECT

  public:
    StatusCard(AppShell& shell, QWidget* parent);

    // Reads the record again (on entering the home screen).
    void refresh();

  private:
    AppShell& shell_;
    QLabel* date_;
    QLabel* streak_;
    QLabel* due_;
    QLabel* rate_;
    QLabel* best_;
    QLabel* daily_;
    QPushButton* review_;
    QLabel* recent_;
};

}  // namespace orv::ui
