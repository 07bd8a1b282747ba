#pragma once

#include "common/json.h"
#include "content/case_def.h"
#include "engine/reports.h"
#include "ui/display_flags.h"
#include "ui/sound_settings.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orv::ui {

// The patient shown in the top bar; the weight also sets weight-based doses.
using content::PatientInfo;

struct EndlessState {
    int left = 3;  // lives
    int round = 1;
    int best = 0;  // highest total so far
};

struct TutorialState {
    bool active = false;
    int idx = 0;
    double t = 0;  // seconds on the current step
    bool quizOk = false;
};

struct ToastState {
    std::string msg;
    std::string kind;  // "info", "ok", "warn", "danger"
    double ms = 0;     // how long it stays
};

// Report data of the clinical tools, refreshed at most once a second.
struct ToolsData {
    BloodGas gas;
    RespiratoryMechanics mec;
    PotassiumEcg kecg;
    AcidBase acidBase;
    Electrolytes elec;
};

// Everything the shell holds for the life of the window except the run and
// its snapshot.
struct ShellState {
    std::string screen = "menu";  // "menu", "pick", "cases", "stats", "game", "result"
    std::string rhythmKey = "VF";
    std::string difficulty = "guided";
    std::optional<content::CaseDef> selectedCase;  // none for a free run
    PatientInfo patient;
    double energy = 200;  // J
    std::string doseMode = "low";
    std::string scoringProfile = "teaching";
    TutorialState tutorial;
    std::vector<Json> tutorialSteps;
    std::vector<Json> guidedSteps;
    bool guidedVisible = false;
    std::vector<std::string> queue;
    EndlessState endless;
    bool endlessOn = false;
    std::string lastRunName;
    bool resultRecorded = false;
    std::vector<std::string> postCare;
    std::string dailyMark;
    std::map<std::string, bool> panelFlags;
    std::string lastLogLine;
    std::optional<ToastState> toast;
    std::string announcement;
    bool broadcasting = false;
    bool duoKeys = false;
    bool bigScreen = false;
    bool audioMuted = false;
    bool audioRunning = false;

    SoundSettings sound;
    A11yFlags a11y;
    std::string theme = "default";  // "default", "night", "contrast"
    // Payloads of the overlays that show one thing.
    std::string termKey;
    std::string mistakeId;
    ToolsData tools;
};

}  // namespace orv::ui
