#pragma once

namespace orv::ui {

// Style of the shell's own parts (screens' headings, overlay cards, toast,
// flash), in the palette of the application style sheet, which it extends.
inline constexpr const char* kShellStyle = R"(
QWidget#shellRoot { background-color: #05080d; }
QLabel#screenHeading { font-size: 22px; font-weight: 600; color: #cfe8ff; }
QLabel#screenHeading[tone="ok"] { color: #37e07a; }
QLabel#screenHeading[tone="bad"] { color: #ff4d5e; }
QLabel#gameRhythm { font-size: 18px; font-weight: 600; color: #ffb020; }
QLabel#gameClock { font-size: 16px; color: #cfe8ff; }
QLabel#gameVitals { font-size: 14px; color: #6f93b8; }
QFrame#overlayCard, QFrame#resultCard {
    background-color: #0a1119; border: 1px solid #16324a; border-radius: 10px;
}
QComboBox {
    background-color: #0d1622; color: #cfe8ff; border: 1px solid #16324a;
    border-radius: 8px; padding: 6px 12px; font-size: 14px;
}
QComboBox:focus { border-color: #4dc3ff; }
QComboBox QAbstractItemView {
    background-color: #0d1622; color: #cfe8ff; border: 1px solid #16324a;
    selection-background-color: #16324a;
}
QLabel#overlayTitle { font-size: 18px; font-weight: 600; }
QLabel#resultReason { font-size: 15px; }
QLabel#shellToast {
    background-color: #0d1622; border: 1px solid #16324a; border-radius: 8px;
    padding: 10px 16px; font-size: 14px; color: #cfe8ff;
}
QLabel#shellToast[kind="ok"] { border-color: #37e07a; color: #37e07a; }
QLabel#shellToast[kind="warn"] { border-color: #ffb020; color: #ffb020; }
QLabel#shellToast[kind="danger"] { border-color: #ff4d5e; color: #ff4d5e; }
QLabel#shellAnnouncement, QLabel#shellLogLine { color: transparent; background: transparent; }
QWidget#shockFlash { background-color: rgba(255, 255, 255, 110); }
)";

}  // namespace orv::ui
