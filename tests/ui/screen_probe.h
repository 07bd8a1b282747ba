#pragma once

// Finding and pressing the screens' widgets by object name, and a record
// source with fixed answers, for the screens' QtTest programs.

#include "shell_fixture.h"

#include "ui/progress_source.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv::ui::testing {

inline QWidget* page(ShellHarness& h, const char* screen) {
    return h.root->page(screen);
}

template <typename T = QWidget>
T* child(ShellHarness& h, const char* screen, const QString& name) {
    return page(h, screen)->findChild<T*>(name);
}

inline QLabel* label(ShellHarness& h, const char* screen, const QString& name) {
    return child<QLabel>(h, screen, name);
}

inline QAbstractButton* button(ShellHarness& h, const char* screen, const QString& name) {
    return child<QAbstractButton>(h, screen, name);
}

// The first button of that name whose property `key` has that value.
inline QAbstractButton* buttonWith(ShellHarness& h, const char* screen, const QString& name, const char* key,
                                   const QString& value) {
    for (QAbstractButton* b : page(h, screen)->findChildren<QAbstractButton*>(name))
        if (b->property(key).toString() == value) return b;
    return nullptr;
}

// A click where the button is on screen; layouts still pending are settled first.
inline bool press(QAbstractButton* b) {
    if (!b || !b->isEnabled()) return false;
    QCoreApplication::processEvents();
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

inline QString currentPage(ShellHarness& h) {
    return h.root->screens()->currentWidget()->objectName();
}

// The texts of a column of labels, in screen order.
inline QStringList texts(const QList<QLabel*>& labels) {
    QStringList out;
    for (const QLabel* l : labels)
        out << l->text();
    return out;
}

#ifdef ORV_STYLE_SHEET
// Styles the application with its own style sheet, or with none when `on` is false.
inline bool useAppStyleSheet(bool on = true) {
    if (!on) {
        qApp->setStyleSheet({});
        return true;
    }
    QFile sheet(QStringLiteral(ORV_STYLE_SHEET));
    if (!sheet.open(QIODevice::ReadOnly)) return false;
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    return true;
}
#endif

// Plays a run to its end on the game screen; the result screen opens. The
// mistakes the run finds only at its end are taken as already made, so that a
// test's own mistakes are the run's only ones.
inline void finishRun(ShellHarness& h, const std::string& rhythm, const std::string& difficulty,
                      const std::string& outcome, const std::function<void(CaseRun&)>& before = {}) {
    h.root->show();
    h.shell().startFree(rhythm, difficulty);
    h.shell().closeAllOverlays();
    h.runFrames(30);
    for (const char* id :
         {"co_no_oxygen", "op_atropine_under", "pregnant_no_tilt", "delayed_shock", "no_ventilation"})
        h.run().once.insert(id);
    if (before) before(h.run());
    h.run().finish(outcome, outcome == "rosc" ? "自主循环恢复" : "脑死亡不可逆");
    h.frame();
    QCOMPARE(currentPage(h), QStringLiteral("resultScreen"));
}

// A learner's record with fixed answers; unset members answer "not known".
struct FakeProgress : ProgressSource {
    std::optional<int> cases;
    std::optional<int> terms;
    std::optional<HistoryStats> stats;
    std::vector<HistoryLine> history;
    std::optional<DailyStatus> dailyStatus;
    std::optional<int> streak;
    std::optional<ScoreView> scoreView;
    std::map<std::string, MistakeNote> notes;
    mutable std::vector<std::string> scoredProfiles;

    std::optional<int> caseCount() const override { return cases; }
    std::optional<int> termCount() const override { return terms; }
    std::optional<HistoryStats> historyStats() const override { return stats; }
    std::vector<HistoryLine> recentHistory(std::size_t limit) const override {
        std::vector<HistoryLine> out = history;
        if (out.size() > limit) out.resize(limit);
        return out;
    }
    std::optional<DailyStatus> daily() const override { return dailyStatus; }
    std::optional<int> noMistakeStreak() const override { return streak; }
    std::optional<ScoreView> score(const CaseRun&, const std::string& profile) const override {
        scoredProfiles.push_back(profile);
        return scoreView;
    }
    std::optional<MistakeNote> mistake(const std::string& id) const override {
        const auto found = notes.find(id);
        if (found == notes.end()) return std::nullopt;
        return found->second;
    }
};

}  // namespace orv::ui::testing
