#pragma once

namespace orv::ui {

// The shell's own rules live in the application style sheet
// (assets/style/app.qss), the one style sheet of the program; the root adds
// nothing on top of it.
inline constexpr const char* kShellStyle = "";

}  // namespace orv::ui
