/*
 * Reads SDL game controllers by polling rather than through an event loop. The subsystem starts
 * lazily on the first poll. Each poll refreshes controller state, closes detached controllers and
 * opens newly attached ones by instance id, then reports the first held face button, taking
 * controllers in joystick index order. open_ keeps the handles across polls so each device is
 * opened only once.
 */
#include "ui/game_controllers.h"

#include <SDL.h>

#include <vector>

namespace orv::ui {

GameControllers::~GameControllers() {
    for (auto& [id, controller] : open_)
        SDL_GameControllerClose(controller);
    // The subsystem is quit only when initialisation succeeded, which balances SDL_InitSubSystem.
    if (state_ == State::Running) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GameControllers::ensureStarted() {
    if (state_ == State::NotStarted) {
        // The window belongs to Qt: SDL must leave signals alone and read
        // controllers although it has no focused window of its own.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // A failed start is final: the state stays Unavailable and later polls never retry.
        state_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 ? State::Running : State::Unavailable;
        if (state_ == State::Running) {
            // States are read directly; nothing drains SDL's event queue.
            SDL_GameControllerEventState(SDL_IGNORE);
            SDL_JoystickEventState(SDL_IGNORE);
        }
    }
    return state_ == State::Running;
}

std::optional<ControllerButton> GameControllers::poll() {
    if (!ensureStarted()) return std::nullopt;
    SDL_GameControllerUpdate();
    // Clears anything SDL still queued, such as device events, since nothing else reads the queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // Detached controllers are closed and forgotten before the scan, so a device that returns is
    // opened afresh.
    for (auto it = open_.begin(); it != open_.end();) {
        if (SDL_GameControllerGetAttached(it->second)) {
            ++it;
        } else {
            SDL_GameControllerClose(it->second);
            it = open_.erase(it);
        }
    }
    std::vector<SDL_GameController*> ordered;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Instance ids stay with a device, while joystick indexes shift as devices come and go, so
        // handles are keyed by instance id.
        const int id = SDL_JoystickGetDeviceInstanceID(i);
        auto found = open_.find(id);
        if (found == open_.end()) {
            SDL_GameController* opened = SDL_GameControllerOpen(i);
            if (!opened) continue;
            found = open_.emplace(id, opened).first;
        }
        ordered.push_back(found->second);
    }
    // Within one controller, A wins over B and B over X. For example, A and B held together give
    // Press.
    for (SDL_GameController* c : ordered) {
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A)) return ControllerButton::Press;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B)) return ControllerButton::Shock;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_X)) return ControllerButton::Drug;
    }
    return std::nullopt;
}

}  // namespace orv::ui
