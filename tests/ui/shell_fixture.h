#pragma once

// A shell on a hand-moved clock with every outside service recorded, for the
// shell's QtTest programs.

#include "common/clock.h"
#include "storage/memory_store.h"
#include "ui/app_shell.h"
#include "ui/manual_frame_clock.h"
#include "ui/screens/screen_page.h"
#include "ui/shell_root.h"

#include <QObject>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::ui::testing {

// What the shell asked of the services it was given.
struct Recorder {
    std::vector<std::pair<SoundCue, double>> sounds;
    std::vector<LogLine> logs;
    std::vector<std::string> said;
    std::vector<std::vector<int>> vibrations;
    std::vector<std::string> toasts;  // every toast as it was shown
    std::vector<std::string> mistakeBook;
    std::vector<SoundSettings> appliedSound;
    std::optional<ControllerButton> button;  // what the controller has held down
    int polls = 0;
    int recorded = 0;
    int monitorFrames = 0;
    int monitorPresses = 0;
    int monitorShocks = 0;
    int monitorResets = 0;
    int dueCards = 0;
    int masteryFixed = 0;
    std::vector<Json> tutorialSteps;
    std::map<std::string, std::string> mistakeTitles;

    int count(SoundCue cue) const {
        return static_cast<int>(
            std::count_if(sounds.begin(), sounds.end(), [cue](const auto& s) { return s.first == cue; }));
    }
    // The argument of the newest cue of that kind, or nothing.
    std::optional<double> last(SoundCue cue) const {
        for (auto it = sounds.rbegin(); it != sounds.rend(); ++it)
            if (it->first == cue) return it->second;
        return std::nullopt;
    }
    const LogLine* findLog(const std::string& message) const {
        for (const LogLine& l : logs)
            if (l.message == message) return &l;
        return nullptr;
    }
};

class ShellHarness {
  public:
    static constexpr std::int64_t kWallStart = 1'750'000'000'000;

    // `prepare` may fill the store and the recorder's answers before the shell starts.
    explicit ShellHarness(const std::function<void(ShellHarness&)>& prepare = {}) {
        if (prepare) prepare(*this);
        ShellServices s;
        s.sound = [this](SoundCue cue, double arg) { rec.sounds.emplace_back(cue, arg); };
        s.applySoundSettings = [this](const SoundSettings& settings) {
            rec.appliedSound.push_back(settings);
        };
        s.vibrate = [this](const std::vector<int>& pattern) { rec.vibrations.push_back(pattern); };
        s.say = [this](const std::string& text) { rec.said.push_back(text); };
        s.log = [this](const LogLine& line) { rec.logs.push_back(line); };
        s.pollController = [this] {
            ++rec.polls;
            return rec.button;
        };
        s.mistakeTitle = [this](const std::string& id) -> std::optional<std::string> {
            const auto found = rec.mistakeTitles.find(id);
            if (found == rec.mistakeTitles.end()) return std::nullopt;
            return found->second;
        };
        s.addToMistakeBook = [this](const std::string& id) { rec.mistakeBook.push_back(id); };
        s.dueMistakeCards = [this] { return rec.dueCards; };
        s.reconcileMastery = [this] { return rec.masteryFixed; };
        s.recordResult = [this](AppShell&) { ++rec.recorded; };
        s.tutorialSteps = [this](const std::string&) { return rec.tutorialSteps; };
        if (customize) customize(s);
        root = std::make_unique<ShellRoot>(AppShell::Deps{frames, wall, store, std::move(s), random.get()});
        root->resize(1280, 800);
        QObject::connect(&shell(), &AppShell::toastChanged, [this] {
            if (shell().state().toast) rec.toasts.push_back(shell().state().toast->msg);
        });
        MonitorHooks hooks;
        hooks.frame = [this](double, const RunSnapshot&) { ++rec.monitorFrames; };
        hooks.press = [this] { ++rec.monitorPresses; };
        hooks.shock = [this] { ++rec.monitorShocks; };
        hooks.reset = [this] { ++rec.monitorResets; };
        shell().setMonitorHooks(std::move(hooks));
    }

    AppShell& shell() { return root->shell(); }
    CaseRun& run() { return shell().run(); }

    // Time passes on both clocks; timers fire, no frame comes.
    void advance(double ms) {
        wall.advance(static_cast<std::int64_t>(ms));
        frames.advance(ms);
    }
    // One frame `ms` after the previous one; false when the shell asked for none.
    bool frame(double ms = 16) {
        wall.advance(static_cast<std::int64_t>(ms));
        return frames.step(ms);
    }
    void runFrames(int n, double ms = 16) {
        for (int i = 0; i < n; ++i)
            frame(ms);
    }

    // Set by `prepare`: changes the services before the shell is built.
    std::function<void(ShellServices&)> customize;
    // Set by `prepare`: draws the patients of started cases (a random source when empty).
    std::unique_ptr<RandomSource> random;
    ManualFrameClock frames;
    FixedClock wall{kWallStart};
    storage::MemoryStore store;
    Recorder rec;
    std::unique_ptr<ShellRoot> root;
};

}  // namespace orv::ui::testing
