#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orv {
class CaseRun;
}

namespace orv::ui {

// Figures over the whole history of finished runs.
struct HistoryStats {
    int total = 0;
    int wins = 0;  // grade other than "D"
    int failed = 0;
    int abandoned = 0;
    double rate = 0;  // percent, whole
    double best = 0;
    double average = 0;  // whole
};

// One finished run as the records list it.
struct HistoryLine {
    std::string grade;
    std::string caseName;
    std::string difficulty;  // the difficulty's label
    double total = 0;
    double t = 0;     // run time, whole seconds
    double date = 0;  // ms since the epoch
};

// The daily case: consecutive days played up to today and whether today's is done.
struct DailyStatus {
    int streak = 0;
    bool doneToday = false;
};

// A finished run as scoring judged it, in the order the result card shows it.
struct ScoreView {
    struct Item {
        std::string label;
        double score = 0;
        double max = 0;
        std::string detail;
    };
    struct Target {
        std::string label;
        bool ok = false;
        std::string detail;
    };
    struct Gap {
        std::string label;
        std::string why;
    };
    std::string grade;
    double total = 0;       // raw
    double normalized = 0;  // after the difficulty factor
    bool abandoned = false;
    std::vector<Item> items;
    std::optional<Target> target;
    std::vector<Gap> gaps;
};

// A mistake as the teaching catalogue explains it.
struct MistakeNote {
    std::string title;
    std::string fix;
};

// What the home, records and result screens read from the parts that keep
// the learner's record: history, scoring, streaks, the mistake catalogue and
// the size of the built-in content. Read-only. Every answer is empty here
// ("not known"), and the screens then show their empty states instead of
// figures; the parts that own the data derive from it and fill what they know.
class ProgressSource {
  public:
    virtual ~ProgressSource() = default;

    // Built-in and user cases; glossary terms.
    virtual std::optional<int> caseCount() const { return std::nullopt; }
    virtual std::optional<int> termCount() const { return std::nullopt; }

    virtual std::optional<HistoryStats> historyStats() const { return std::nullopt; }
    // The newest `limit` records, newest first.
    virtual std::vector<HistoryLine> recentHistory(std::size_t /*limit*/) const { return {}; }
    virtual std::optional<DailyStatus> daily() const { return std::nullopt; }
    // Consecutive recorded runs without a mistake.
    virtual std::optional<int> noMistakeStreak() const { return std::nullopt; }

    // The run's score under the profile ("teaching" or "exam").
    virtual std::optional<ScoreView> score(const CaseRun& /*run*/, const std::string& /*profile*/) const {
        return std::nullopt;
    }
    virtual std::optional<MistakeNote> mistake(const std::string& /*id*/) const { return std::nullopt; }
};

}  // namespace orv::ui
