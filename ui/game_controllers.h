#pragma once

#include "ui/shell_services.h"

#include <map>
#include <optional>

struct _SDL_GameController;

namespace orv::ui {

// The connected game controllers, through SDL's game controller interface,
// opened on the first poll. Controllers come and go between polls. When the
// interface cannot start, every poll answers nothing.
class GameControllers {
  public:
    GameControllers() = default;
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // The first controller, in connection order, with its bottom (press),
    // right (shock) or left (drug) face button held decides.
    std::optional<ControllerButton> poll();

  private:
    bool ensureStarted();

    enum class State { NotStarted, Running, Unavailable };
    State state_ = State::NotStarted;
    std::map<int, _SDL_GameController*> open_;  // by joystick instance id
};

}  // namespace orv::ui
