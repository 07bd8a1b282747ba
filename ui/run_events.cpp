// Forwarding the run's queued events to sound, toasts, dialogs and the
// result screen.

#include "ui/app_shell.h"

#include "content/rhythms.h"

namespace orv::ui {

namespace {

// The charge sound's length in seconds when a chargeStart event carries no duration.
constexpr double kDefaultChargeSeconds = 3;

}  // namespace

// Takes queued events in arrival order. Afterwards the run's blocked message becomes a danger
// toast and its interaction warning becomes a warn toast. Each message is cleared once it is
// shown, so the next drain does not repeat it.
void AppShell::drainEvents() {
    // A handler may queue further events (a note, a mistake); they are taken too.
    while (!run_->events.empty()) {
        // The event is taken out of the queue before it is handled, so a handler can push onto the
        // same queue while the event is handled.
        const RunEvent event = std::move(run_->events.front());
        run_->events.pop_front();
        handleEvent(event);
    }
    if (!run_->blockedMsg.empty()) {
        const std::string msg = std::move(run_->blockedMsg);
        run_->blockedMsg.clear();
        toast(msg, "danger");
    }
    if (!run_->interactWarn.empty()) {
        const std::string msg = std::move(run_->interactWarn);
        run_->interactWarn.clear();
        toast(msg, "warn");
    }
}

// Dispatches on the event's type string, and a type not listed here is ignored. A missing message
// counts as empty.
void AppShell::handleEvent(const RunEvent& event) {
    const std::string& type = event.type;
    const std::string msg = event.msg.value_or("");
    if (type == "toast") {
        toast(msg, event.kind.value_or("info"));
    } else if (type == "log") {
        // A danger log line also shows as a toast. An empty message leaves lastLogLine as it was.
        if (event.kind == "danger" && !msg.empty()) toast(msg, "danger");
        if (!msg.empty()) {
            state_.lastLogLine = msg;
            emit lastLogLineChanged(QString::fromStdString(msg));
        }
    } else if (type == "shock") {
        sound(SoundCue::ChargeStop);
        sound(SoundCue::Shock);
        sound(SoundCue::Interference);
        sound(SoundCue::Thump);
        showShockFlash();
        if (monitor_.shock) monitor_.shock();
    } else if (type == "press") {
        if (monitor_.press) monitor_.press();
    } else if (type == "tear") {
        sound(SoundCue::Tear);
    } else if (type == "ioSnap") {
        sound(SoundCue::IoSnap);
    } else if (type == "chargeStart") {
        sound(SoundCue::ChargeStart, event.dur.value_or(kDefaultChargeSeconds));
    } else if (type == "chargeStop") {
        sound(SoundCue::ChargeStop);
    } else if (type == "chargeReady") {
        sound(SoundCue::ChargeStop);
        sound(SoundCue::ChargeReady);
    } else if (type == "outcome") {
        handleOutcome(event);
    } else if (type == "mistake") {
        // If the catalogue gives no title, or there is no catalogue hook, the mistake is dropped.
        // Nothing goes into the book and no overlay opens.
        const std::optional<std::string> title =
            services_.mistakeTitle ? services_.mistakeTitle(msg) : std::optional<std::string>{};
        if (!title) return;
        if (services_.addToMistakeBook) services_.addToMistakeBook(msg);
        state_.mistakeId = msg;
        openOverlay("mistake");
        log("warn", "mistake", *title + "：" + msg);
    }
}

// Ends the run with sounds, speech and a log entry of the case, time, presses and shock attempts.
// Outside the tutorial it also keeps the run as lastRun_, takes a final snapshot and switches to
// the result screen.
void AppShell::handleOutcome(const RunEvent& event) {
    const bool rosc = event.kind == "ok";
    sound(SoundCue::StopAlarm);
    sound(SoundCue::EcgBeep, kEcgBeepNone);
    speak(rosc ? "自主循环恢复" : "抢救失败", true);

    Json context = Json::object();
    // A run without a case id is logged under its rhythm key.
    context["caseKey"] = run_->caseId.empty() ? state_.rhythmKey : run_->caseId;
    context["t"] = run_->t;
    context["presses"] = run_->cprPresses;
    context["defib"] = run_->defibAttempts;
    log(rosc ? "info" : "warn", "game", "结局：" + event.msg.value_or("未知"), std::move(context));

    // During the tutorial the game screen stays; its last step leads on.
    if (state_.tutorial.active) return;
    lastRun_ = run_;
    state_.lastRunName = state_.selectedCase ? state_.selectedCase->name : rhythmName(state_.rhythmKey);
    // The result card reads the final state.
    snap_ = run_->snapshot();
    setScreen("result");
    sound(SoundCue::Outcome, rosc ? 1 : 0);
    announce(rosc ? "抢救成功，已恢复自主循环" : "抢救结束：" + event.msg.value_or("抢救失败"), true);
    // resultRecorded keeps a second outcome from recording the same run twice.
    if (!state_.resultRecorded && services_.recordResult) {
        services_.recordResult(*this);
        state_.resultRecorded = true;
    }
}

}  // namespace orv::ui
