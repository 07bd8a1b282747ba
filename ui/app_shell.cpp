/*
 * Holds the application's current screen, its single open overlay, the one toast, the page marks,
 * the current run and its snapshot. Every delayed action goes through after(), which records the
 * timer id so the destructor can unschedule whatever is still pending. start() runs once. It
 * applies the stored settings, shows notices and upgrades the slots, then installs the frame
 * handler and starts two loops that re-arm themselves: the audio-state poll every 1.5 s and the
 * heartbeat check every 60 ms. Runs are started by startFree and startCase, which both pass
 * through beginRun. Controls go through act(). Optional services and monitor hooks are tested
 * before each call, so an absent one is skipped.
 */
#include "ui/app_shell.h"

#include "assessment/post_care.h"
#include "common/clock.h"
#include "common/number_text.h"
#include "content/case_catalogue.h"
#include "content/difficulties.h"
#include "content/rhythms.h"
#include "engine/case_start.h"
#include "storage/game_slots.h"
#include "storage/keys.h"
#include "storage/store_access.h"
#include "ui/overlay_keys.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {

// Seed of the placeholder run built in the constructor. The constants below are milliseconds on
// the frame clock.
constexpr std::int64_t kPlaceholderSeed = 12345;
constexpr double kDueCardsNoticeMs = 1800;
constexpr double kAudioPollMs = 1500;
constexpr double kToastMs = 2600;
constexpr double kToastLongMs = 4200;
constexpr double kAnnounceGapMs = 1500;
constexpr double kSpeechGapMs = 8000;

// Falls back to the key itself when it is not a known difficulty.
std::string difficultyLabel(const std::string& key) {
    const content::DifficultyDef* d = content::findDifficulty(key);
    return d ? std::string(d->label) : key;
}

}  // namespace

// ownRandom_ is declared before random_, so it is built first. random_ can then bind to it when
// deps.random is null.
AppShell::AppShell(Deps deps, QObject* parent)
    : QObject(parent),
      frames_(deps.frames),
      wall_(deps.wall),
      store_(deps.store),
      services_(std::move(deps.services)),
      ownRandom_(deps.random ? nullptr : std::make_unique<StdRandomSource>()),
      random_(deps.random ? *deps.random : *ownRandom_) {
    // The screens always have a run and a snapshot to read; this one is never ticked.
    run_ = std::make_shared<CaseRun>("VF", "guided", kPlaceholderSeed);
    run_->wallClock = &wall_;
    snap_ = run_->snapshot();
}

// Clears the frame handler, the pending frame and every timer still recorded, so that no callback
// that captured `this` runs after destruction.
AppShell::~AppShell() {
    frames_.setFrameHandler({});
    frames_.cancelFrame();
    for (const TimerId id : timers_)
        frames_.unschedule(id);
}

// --- Timers ---

TimerId AppShell::after(double ms, std::function<void()> action) {
    // The id is known only once scheduled; the callback reads it from a shared cell.
    auto cell = std::make_shared<TimerId>(0);
    // The callback removes its own id before running the action. timers_ therefore holds only
    // pending timers, and an action that schedules again (beat, pollAudioState) adds a new id.
    const TimerId id = frames_.schedule(ms, [this, cell, action = std::move(action)] {
        timers_.erase(*cell);
        action();
    });
    *cell = id;
    timers_.insert(id);
    return id;
}

// Takes the id by reference and zeroes it. Zero means no timer, so cancelling twice does nothing.
void AppShell::cancel(TimerId& id) {
    if (id == 0) return;
    frames_.unschedule(id);
    timers_.erase(id);
    id = 0;
}

// --- Start-up ---

void AppShell::start() {
    if (started_) return;
    started_ = true;

    // 1. Sound settings: applied, then written back whole.
    setSoundSettings(readSoundSettings(store_));

    // 2. Mistake cards due for review.
    if (services_.dueMistakeCards) {
        // The notice is delayed 1.8 s, so it appears after start-up has settled.
        const int due = services_.dueMistakeCards();
        if (due > 0) {
            after(kDueCardsNoticeMs, [this, due] {
                toast("有 " + std::to_string(due) + " 张错题到期：点顶栏「错题」或首页「复习」开始间隔重复",
                      "warn");
            });
        }
    }

    // 3. Mastery against history.
    if (services_.reconcileMastery) {
        const int changed = services_.reconcileMastery();
        if (changed > 0) log("info", "save", "熟练度与战绩对齐：修正 " + std::to_string(changed) + " 个病例");
    }

    // 4. Save slots to the current schema.
    const storage::SlotUpgrade upgrade = storage::upgradeSlots(store_);
    if (upgrade.upgraded > 0) {
        log("info", "save",
            "存档格式升级：" + std::to_string(upgrade.upgraded) + "/" + std::to_string(upgrade.total) +
                " 档补齐 schema 与校验");
    }

    // 5. Accessibility flags as page marks.
    setA11yFlags(readStartupA11yFlags(store_));

    // 6. Theme.
    const std::string theme = storage::readTextOr(store_, storage::keys::kTheme, "default");
    // Only "night" and "contrast" take effect. Any other stored value leaves the default theme and
    // sets no mark.
    if (theme == "night" || theme == "contrast") {
        state_.theme = theme;
        setMark("theme-" + theme, true);
    }

    // 7. The live broadcast channel is the broadcast hook; nothing to open here.

    // 8. Sound unlocks on the first gesture.
    sound(SoundCue::ArmUnlock);

    // 9. Muted and running state for the top bar.
    pollAudioState();

    // 10. Escape, shortcuts and visibility are watched by the shell's root
    // widget, which also installs the shortcut handler.

    // 11. Main loop and beat timer.
    frames_.setFrameHandler([this](double now) { frame(now); });
    // Seeds the previous-frame stamp with the current frame time before the first frame is
    // requested.
    prevFrameAt_ = frames_.nowMs();
    requestNextFrame();
    after(60, [this] { beat(); });
}

// Re-arms itself every 1.5 s for the shell's whole life. The destructor unschedules the pending
// poll.
void AppShell::pollAudioState() {
    readAudioState();
    after(kAudioPollMs, [this] { pollAudioState(); });
}

void AppShell::readAudioState() {
    if (!services_.audioStatus) return;
    const AudioStatus status = services_.audioStatus();
    // Emits only on a change, so the 1.5 s poll does not refresh the top bar needlessly.
    if (status.muted != state_.audioMuted || status.running != state_.audioRunning) {
        state_.audioMuted = status.muted;
        state_.audioRunning = status.running;
        emit audioStateChanged();
    }
}

// Reads the status straight after the change, so the button shows the outcome without waiting for
// the next poll.
void AppShell::setAudioMuted(bool muted) {
    if (services_.setAudioMuted) services_.setAudioMuted(muted);
    readAudioState();
}

void AppShell::beat() {
    // Checked every 60 ms. A tone sounds only on the game screen and only for a pulsatile rhythm.
    if (state_.screen == "game") {
        const content::RhythmInfo* info = content::findRhythm(snap_.rhythm);
        if (info && info->pulsatile && newHeartbeat()) sound(SoundCue::Beat);
    }
    after(60, [this] { beat(); });
}

bool AppShell::newHeartbeat() {
    // One tone per R wave the monitor has drawn, so that the beep follows the
    // trace, irregular rhythms included; without a monitor, one every 60/hr s.
    if (monitor_.lastBeat) {
        const std::optional<double> at = monitor_.lastBeat();
        // The same R wave is returned on many polls until the next one is drawn; comparing it with
        // lastToneBeat_ keeps it to one tone.
        if (!at || at == lastToneBeat_) return false;
        lastToneBeat_ = at;
        return true;
    }
    const double now = frames_.nowMs();
    // This is the fallback timing. At hr 75 the gap is 60000/75 = 800 ms, and the 60 ms polling
    // places each tone within 60 ms after that. A zero, negative or NaN rate fails `hr > 0`, so no
    // tone sounds.
    if (!(snap_.hr > 0) || now - lastToneAt_ < 60000.0 / snap_.hr) return false;
    lastToneAt_ = now;
    return true;
}

// --- Starting runs ---

void AppShell::beginRun(std::shared_ptr<CaseRun> run, bool newRun, bool tutorial, bool unlockAudio) {
    closeAllOverlays();
    run_ = std::move(run);
    run_->wallClock = &wall_;
    snap_ = run_->snapshot();
    // A new run resets the energy to 50 J for a pediatric run or 200 J otherwise. In every case
    // the run is handed the shell's energy.
    if (newRun) state_.energy = run_->pediatric ? 50 : 200;
    run_->setEnergy(state_.energy);
    state_.panelFlags.clear();
    state_.lastLogLine.clear();
    state_.resultRecorded = false;
    state_.postCare.clear();
    if (monitor_.reset) monitor_.reset();
    lastToneBeat_.reset();
    // Far in the past, so the first fallback beat of the new run sounds at once.
    lastToneAt_ = -1e12;
    if (!tutorial) state_.tutorial.active = false;
    setScreen("game");
    if (unlockAudio) {
        sound(SoundCue::Unlock);
        readAudioState();  // the top bar shows the output as the run starts
    }
    emit lastLogLineChanged({});
    emit runStarted();
    emit snapshotRefreshed();
}

void AppShell::startFree(const std::string& rhythmKey, const std::string& difficulty, bool tutorial) {
    state_.rhythmKey = rhythmKey;
    state_.difficulty = difficulty;
    const bool pediatric = state_.selectedCase && state_.selectedCase->pediatric;
    RunOptions options;
    options.age = state_.patient.age;
    // Keeps the low 31 bits of the epoch milliseconds, giving a seed from 0 to 2147483647.
    const std::int64_t seed = epochMs() & 2147483647;
    auto run =
        std::make_shared<CaseRun>(rhythmKey, difficulty, seed, state_.patient.weight, pediatric, options);
    run->tutorialGuarantee = tutorial;
    // Only the "exam" difficulty gets a nonzero examLimit and the exam scoring profile.
    run->examLimit = difficulty == "exam" ? 180 : 0;
    state_.scoringProfile = difficulty == "exam" ? "exam" : "teaching";
    beginRun(std::move(run), true, tutorial, true);

    std::vector<Json> steps;
    // The service receives the rhythm key only for a tutorial and an empty string otherwise.
    if (services_.tutorialSteps) steps = services_.tutorialSteps(tutorial ? rhythmKey : std::string());
    state_.tutorialSteps = std::move(steps);
    int idx = 0;
    if (tutorial) {
        // A missing, non-object or non-finite saved position, or one of 0 or less, gives step 0.
        // Fractions are floored and the result is clamped to the last step. For example, 7.6 with
        // 5 steps gives floor 7, then min(7, 4) = 4. With no steps, last is 0.
        const Json pos = storage::readJsonOr(store_, storage::keys::kTutorialPos, Json::object());
        const double saved = pos.is_object() ? jsonNumber(pos, "idx", 0) : 0;
        if (std::isfinite(saved) && saved > 0) idx = static_cast<int>(std::floor(saved));
        const int last = std::max(0, static_cast<int>(state_.tutorialSteps.size()) - 1);
        idx = std::min(idx, last);
    }
    state_.tutorial = TutorialState{tutorial, idx, 0, false};
    // Shown 1-based. toast() replaces any earlier toast, so the start toast below replaces this
    // one straight away.
    if (tutorial && idx > 0) toast("继续教程：第 " + std::to_string(idx + 1) + " 步", "info");

    state_.guidedSteps.clear();
    if (services_.guidedSteps) {
        // A free run with no selected case takes its guided steps from the free-rhythm case for
        // this key.
        state_.guidedSteps = services_.guidedSteps(state_.selectedCase ? *state_.selectedCase
                                                                       : content::freeRhythmCase(rhythmKey));
    }
    // The guided panel shows for "guided" and "demo" only, and never during a tutorial.
    state_.guidedVisible = !tutorial && (difficulty == "guided" || difficulty == "demo");

    const std::string name = rhythmName(rhythmKey);
    const std::string label = difficultyLabel(difficulty);
    toast("病例开始：" + name + " · " + label + "模式", "ok");
    Json context = Json::object();
    context["key"] = rhythmKey;
    context["difficulty"] = difficulty;
    context["tutorial"] = tutorial;
    context["weight"] = state_.patient.weight;
    log("info", "game", "开局：" + name + " · " + label + (tutorial ? " · 教程" : ""), std::move(context));

    // The tutorial toast replaces the start toast shown just above.
    if (tutorial) {
        toast("教程开始：跟着左上角提示操作", "ok");
    } else if (difficulty == "guided") {
        openTerm("vf");
    }
    if (services_.showShortcutHint) services_.showShortcutHint();
}

void AppShell::startCase(const content::CaseDef& caseDef, const std::string& difficulty) {
    // Logs the catalogue's problems before the first case start, and only once.
    logCatalogueProblems();
    // Either failed check leaves the current run, screen and state untouched.
    if (!content::findRhythm(caseDef.rhythm)) {
        toast("病例「" + caseDef.name + "」的心律 " + caseDef.rhythm + " 无法识别，未能开始", "warn");
        return;
    }
    if (!content::findDifficulty(difficulty)) {
        toast("难度 " + difficulty + " 无法识别，病例「" + caseDef.name + "」未能开始", "warn");
        return;
    }
    const PatientInfo patient = drawPatient(caseDef, random_);
    // The totals of up to the 10 most recent history lines go into the case start.
    std::vector<double> totals;
    for (const HistoryLine& line : progress().recentHistory(10))
        totals.push_back(line.total);
    const std::int64_t seed = epochMs() & 2147483647;
    std::optional<CaseRun> run = startCaseRun(caseDef, difficulty, seed, patient, totals);
    // When startCaseRun gives no run, nothing changes and no toast is shown, although a patient
    // has already been drawn.
    if (!run) return;

    // Shell state changes only after the run was built, so a failed start leaves the previous
    // selection in place.
    state_.patient = patient;
    state_.selectedCase = caseDef;
    state_.rhythmKey = caseDef.rhythm;
    state_.difficulty = difficulty;
    state_.scoringProfile = difficulty == "exam" ? "exam" : "teaching";
    beginRun(std::make_shared<CaseRun>(std::move(*run)), true, false, true);

    state_.guidedSteps = services_.guidedSteps ? services_.guidedSteps(caseDef) : std::vector<Json>{};
    state_.guidedVisible = difficulty == "guided" || difficulty == "demo";

    const std::string no = std::to_string(caseDef.no);
    toast("病例 " + no + "：" + caseDef.name, "ok");
    Json context = Json::object();
    context["caseId"] = caseDef.id;
    context["rhythm"] = caseDef.rhythm;
    context["difficulty"] = difficulty;
    context["cause"] = caseDef.cause ? Json(*caseDef.cause) : Json();
    context["weight"] = patient.weight;
    log("info", "game", "开局：" + no + ". " + caseDef.name + " · " + difficultyLabel(difficulty),
        std::move(context));

    // A case start always opens the "rosc" term. A free start opens "vf" only in guided mode.
    openTerm("rosc");
    if (services_.showShortcutHint) services_.showShortcutHint();
}

// A damaged record of the built-in catalogue is left out when the catalogue is
// first read; the program log says which, once.
void AppShell::logCatalogueProblems() {
    if (catalogueChecked_) return;
    catalogueChecked_ = true;
    for (const std::string& problem : content::builtinCatalogue().problems)
        log("error", "game", problem);
}

// --- Screens ---

void AppShell::setScreen(const std::string& key) {
    // Re-entering the current screen emits nothing.
    if (key == state_.screen) return;
    const QString previous = QString::fromStdString(state_.screen);
    state_.screen = key;
    emit screenChanged(QString::fromStdString(key), previous);
}

void AppShell::showScreen(const std::string& key) {
    // Accepts only the menu screens. "game" is entered only through beginRun.
    if (key != "menu" && key != "pick" && key != "cases" && key != "stats") return;
    if (key == "pick") state_.selectedCase.reset();
    setScreen(key);
}

void AppShell::leaveRun() {
    closeAllOverlays();
    if (state_.tutorial.active) {
        state_.tutorial.active = false;
        if (services_.tutorialHighlight) services_.tutorialHighlight(false);
    }
    setScreen("menu");
}

void AppShell::setDifficulty(const std::string& difficulty) {
    if (content::findDifficulty(difficulty)) state_.difficulty = difficulty;
}

void AppShell::setRhythmKey(const std::string& rhythmKey) {
    if (content::findRhythm(rhythmKey)) state_.rhythmKey = rhythmKey;
}

// --- Acting on the run ---

void AppShell::act(const std::function<void(CaseRun&)>& action) {
    // Off the game screen the action is dropped. Otherwise each control first asks for the sound
    // unlock, and the events raised by the action are handled before the snapshot is refreshed.
    if (state_.screen != "game") return;
    sound(SoundCue::Unlock);
    action(*run_);
    drainEvents();
    refreshSnapshot();
}

void AppShell::refreshSnapshot() {
    snap_ = run_->snapshot();
    emit snapshotRefreshed();
}

void AppShell::setEnergy(double joules) {
    state_.energy = joules;
    run_->setEnergy(joules);
}

DoseEcho AppShell::giveDrugFromPanel(const std::string& key) {
    DoseEcho echo;
    if (state_.screen != "game") return echo;
    // Set before the action, so the refreshed screens already see the mark.
    if (key == "epi") state_.panelFlags["epi"] = true;
    // echo is captured by reference and filled by the run's answer.
    act([&echo, &key](CaseRun& run) { echo = run.giveDrug(key); });
    return echo;
}

// --- Overlays ---

void AppShell::openOverlay(const std::string& key) {
    // Keys that overlayRank rejects are ignored.
    if (!overlayRank(key)) return;
    // Reopening the open overlay does nothing, so the tools reports are not taken again.
    if (overlay_ == key) return;
    // Only one overlay is open at a time. Switching emits an empty key for the close, then the new
    // key.
    closeAllOverlays();
    if (key == "tools") {
        // The reports are taken once, as the overlay opens; lastToolsAt_ records when.
        state_.tools.gas = run_->gasReport();
        state_.tools.mec = run_->mechanicsReport();
        state_.tools.kecg = run_->potassiumEcgNow();
        state_.tools.acidBase = run_->acidBaseReport();
        state_.tools.elec = run_->electrolyteReport();
        lastToolsAt_ = frames_.nowMs();
    }
    overlay_ = key;
    emit overlayChanged(QString::fromStdString(key));
}

void AppShell::closeOverlay(const std::string& key) {
    // Closes only when `key` is the overlay that is open.
    if (overlay_.empty() || overlay_ != key) return;
    overlay_.clear();
    emit overlayChanged({});
}

bool AppShell::closeTopOverlay() {
    // At most one is open, so the first open one in the priority order is it.
    if (overlay_.empty()) return false;
    closeOverlay(overlay_);
    return true;
}

void AppShell::closeAllOverlays() {
    if (!overlay_.empty()) closeOverlay(overlay_);
}

void AppShell::openTerm(const std::string& termKey) {
    state_.termKey = termKey;
    openOverlay("term");
}

void AppShell::openTimeline(std::shared_ptr<CaseRun> run, std::string title) {
    timelineRun_ = std::move(run);
    timelineTitle_ = std::move(title);
    openOverlay("timeline");
}

// --- Feedback ---

void AppShell::toast(const std::string& msg, const std::string& kind, double ms) {
    // An explicit ms above 0 wins. Otherwise "danger" and "warn" stay 4.2 s and every other kind
    // 2.6 s.
    const double stay = ms > 0 ? ms : (kind == "danger" || kind == "warn") ? kToastLongMs : kToastMs;
    // Cancels the previous toast's timer, so an older timer cannot clear this new toast early.
    cancel(toastTimer_);
    state_.toast = ToastState{msg, kind, stay};
    toastTimer_ = after(stay, [this] {
        // The timer has fired, so its id is dropped here rather than cancelled later.
        toastTimer_ = 0;
        state_.toast.reset();
        emit toastChanged();
    });
    emit toastChanged();
}

void AppShell::announce(const std::string& text, bool force) {
    if (text.empty()) return;
    const double now = frames_.nowMs();
    // Unless forced, drops a repeat of the current text and anything within 1.5 s of the last
    // announcement. For example, after one at 1000 ms, another at 2000 ms is dropped and one at
    // 2600 ms is shown.
    if (!force && (text == state_.announcement || now - lastAnnounceAt_ < kAnnounceGapMs)) return;
    state_.announcement = text;
    lastAnnounceAt_ = now;
    emit announcementChanged(QString::fromStdString(text));
}

void AppShell::speak(const std::string& text, bool force) {
    // Speech needs the tts setting unless forced. Forcing also skips the 8 s gap.
    if (!state_.sound.tts && !force) return;
    const double now = frames_.nowMs();
    if (!force && now - lastSpeechAt_ < kSpeechGapMs) return;
    // The stamp advances even when no `say` service is present.
    lastSpeechAt_ = now;
    if (services_.say) services_.say(text);
}

void AppShell::log(const std::string& level, const std::string& category, const std::string& message,
                   Json context) {
    if (services_.log) services_.log(LogLine{level, category, message, std::move(context)});
}

// --- Settings and page marks ---

void AppShell::setSoundSettings(const SoundSettings& settings) {
    state_.sound = settings;
    if (services_.applySoundSettings) services_.applySoundSettings(settings);
    // Written back whole after applying, so at start-up the stored settings are rewritten in full.
    writeSoundSettings(store_, settings);
}

void AppShell::setA11yFlags(const A11yFlags& flags) {
    state_.a11y = flags;
    setMark("a11y-large", flags.largeText);
    setMark("a11y-colorblind", flags.colorBlind);
    setMark("a11y-reduce", flags.reduceMotion);
    if (monitor_.displayModes) monitor_.displayModes(flags.reduceMotion, flags.colorBlind);
}

void AppShell::setMark(const std::string& mark, bool on) {
    const bool has = marks_.count(mark) > 0;
    // Emits only when the mark's presence actually changes.
    if (has == on) return;
    if (on) {
        marks_.insert(mark);
    } else {
        marks_.erase(mark);
    }
    emit pageMarkChanged(QString::fromStdString(mark), on);
}

void AppShell::setMonitorHooks(MonitorHooks hooks) {
    monitor_ = std::move(hooks);
    // Hooks bound after setA11yFlags still receive the current motion and colour modes.
    if (monitor_.displayModes) monitor_.displayModes(state_.a11y.reduceMotion, state_.a11y.colorBlind);
}

// --- Result card ---

void AppShell::setPostCare(const std::vector<std::string>& ids) {
    // Replaces the whole list with the known ids from this report.
    state_.postCare = assessment::knownPostCare(ids);
    emit postCareChanged();
}

// --- Helpers ---

const ProgressSource& AppShell::progress() const {
    // With no progress service, screens read an empty shared source instead of a null one.
    static const ProgressSource kNothingKnown;
    return services_.progress ? *services_.progress : kNothingKnown;
}

void AppShell::sound(SoundCue cue, double arg) {
    if (services_.sound) services_.sound(cue, arg);
}

// Epoch time comes from the wall clock, not the frame clock.
std::int64_t AppShell::epochMs() const {
    return wall_.nowMs();
}

// Falls back to the key itself for an unknown rhythm.
std::string AppShell::rhythmName(const std::string& key) const {
    const content::RhythmInfo* info = content::findRhythm(key);
    return info ? std::string(info->name) : key;
}

}  // namespace orv::ui
