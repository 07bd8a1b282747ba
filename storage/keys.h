#pragma once

#include <string_view>

// Every key of the learner's local store, declared once. Keys are ASCII,
// dot-separated, begin with "orv." and (all but the log level) end in a
// version suffix; a new layout gets a new key instead of a migration in place.
// The comment names the owner: the code that defines the record and its default.
namespace orv::storage::keys {

// Save slots, the quarantine of damaged slots and the single autosave (storage/).
inline constexpr std::string_view kSaves = "orv.saves.v2";
inline constexpr std::string_view kSavesQuarantine = "orv.saves.bad.v1";
inline constexpr std::string_view kAutosave = "orv.autosave.v1";

// History, mastery and progress profiles (storage/, history and backups).
inline constexpr std::string_view kHistory = "orv.history.v2";
inline constexpr std::string_view kMastery = "orv.mastery.v1";
inline constexpr std::string_view kProfiles = "orv.profiles.v1";

// Settings records (storage/, settings); theme, language and units are plain text.
inline constexpr std::string_view kSettings = "orv.settings.v1";
inline constexpr std::string_view kA11y = "orv.a11y.v2";
inline constexpr std::string_view kA11yOld = "orv.a11y.v1";
inline constexpr std::string_view kTheme = "orv.theme.v1";
inline constexpr std::string_view kLang = "orv.lang.v1";
inline constexpr std::string_view kUnits = "orv.units.v1";

// Key bindings (keyboard shortcuts and controller); the shortcut hint flag is plain text.
inline constexpr std::string_view kKeymap = "orv.keymap.v1";
inline constexpr std::string_view kKeyHint = "orv.keyhint.v1";

// Logger (storage/): the ring, the plain-text storage level, the older error
// list it migrates, and the probe it writes once to see whether the store works.
inline constexpr std::string_view kLog = "orv.log.v2";
inline constexpr std::string_view kLogLevel = "orv.log.level";
inline constexpr std::string_view kDiag = "orv.diag.v1";
inline constexpr std::string_view kLogProbe = "__orv_log_probe__";

// Scoring (assessment/): error-free streak (read by achievements) and best dimensions.
inline constexpr std::string_view kStreak = "orv.streak.v1";
inline constexpr std::string_view kBestDims = "orv.bestdims.v1";
// Debrief notes (assessment/).
inline constexpr std::string_view kDebriefNotes = "orv.debrief.notes.v1";

// Progress, achievements, check-in, goals and certificate (learning/).
inline constexpr std::string_view kNoMistakeRuns = "orv.nomistake.runs.v1";
inline constexpr std::string_view kAchievements = "orv.ach.v1";
inline constexpr std::string_view kCheckin = "orv.checkin.v1";
inline constexpr std::string_view kGoals = "orv.goals.v1";
inline constexpr std::string_view kCertificate = "orv.cert.v1";

// Mistake book review cards (learning/).
inline constexpr std::string_view kSrs = "orv.srs.v1";

// Case library: user cases, favourites and the training queue.
inline constexpr std::string_view kCustomCases = "orv.customcases.v1";
inline constexpr std::string_view kCaseFav = "orv.casefav.v1";
inline constexpr std::string_view kCaseQueue = "orv.casequeue.v1";

// Tutorial and guided mode (learning/).
inline constexpr std::string_view kTutorialProgress = "orv.tutorial.progress.v1";
inline constexpr std::string_view kTutorialPos = "orv.tutorial.pos.v1";
inline constexpr std::string_view kCoachPos = "orv.coach.pos.v1";
inline constexpr std::string_view kTutCardPos = "orv.tutcard.pos.v1";

// Run screen frame: the rescue checklist shown or hidden, plain text "1"/"0".
inline constexpr std::string_view kSop = "orv.sop.v1";

// Glossary (in-run dialogs): favourite and recent terms.
inline constexpr std::string_view kTermFav = "orv.termfav.v1";
inline constexpr std::string_view kTermRecent = "orv.term.recent.v1";

// Learning centre tools: user terms and case comments.
inline constexpr std::string_view kCustomTerms = "orv.customterms.v1";
inline constexpr std::string_view kComments = "orv.comments.v1";

// Social panel records.
inline constexpr std::string_view kDuels = "orv.duels.v1";
inline constexpr std::string_view kFriends = "orv.friends.v1";
inline constexpr std::string_view kSubmissions = "orv.submissions.v1";
inline constexpr std::string_view kFeedback = "orv.feedback.v1";
inline constexpr std::string_view kReview = "orv.review.v1";
inline constexpr std::string_view kWeekly = "orv.weekly.v1";

// Not a store key: the name of the same-device live broadcast channel (social panel).
inline constexpr std::string_view kLiveChannel = "orv.live.v1";

enum class ValueKind { Json, PlainText };

struct KeyInfo {
    std::string_view key;
    ValueKind kind;
};

// The registry: every store key above with the form of its value (the log
// probe and the channel name are not part of it).
inline constexpr KeyInfo kRegistry[] = {
    {kSaves, ValueKind::Json},         {kSavesQuarantine, ValueKind::Json},
    {kAutosave, ValueKind::Json},      {kHistory, ValueKind::Json},
    {kMastery, ValueKind::Json},       {kProfiles, ValueKind::Json},
    {kSettings, ValueKind::Json},      {kA11y, ValueKind::Json},
    {kA11yOld, ValueKind::Json},       {kTheme, ValueKind::PlainText},
    {kLang, ValueKind::PlainText},     {kUnits, ValueKind::PlainText},
    {kKeymap, ValueKind::Json},        {kLog, ValueKind::Json},
    {kLogLevel, ValueKind::PlainText}, {kDiag, ValueKind::Json},
    {kStreak, ValueKind::Json},  // a decimal integer, which is also JSON
    {kNoMistakeRuns, ValueKind::Json}, {kAchievements, ValueKind::Json},
    {kCheckin, ValueKind::Json},       {kGoals, ValueKind::Json},
    {kCertificate, ValueKind::Json},   {kBestDims, ValueKind::Json},
    {kDebriefNotes, ValueKind::Json},  {kSrs, ValueKind::Json},
    {kCustomCases, ValueKind::Json},   {kCaseFav, ValueKind::Json},
    {kCaseQueue, ValueKind::Json},     {kTutorialProgress, ValueKind::Json},
    {kTutorialPos, ValueKind::Json},   {kCoachPos, ValueKind::Json},
    {kTutCardPos, ValueKind::Json},    {kSop, ValueKind::PlainText},
    {kKeyHint, ValueKind::PlainText},  {kTermFav, ValueKind::Json},
    {kTermRecent, ValueKind::Json},    {kCustomTerms, ValueKind::Json},
    {kComments, ValueKind::Json},      {kDuels, ValueKind::Json},
    {kFriends, ValueKind::Json},       {kSubmissions, ValueKind::Json},
    {kFeedback, ValueKind::Json},      {kReview, ValueKind::Json},
    {kWeekly, ValueKind::Json},
};

}  // namespace orv::storage::keys
