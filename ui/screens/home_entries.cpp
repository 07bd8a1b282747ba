/*
 * Builds the home screen's two rows of card buttons. HomeTiles lays out four equal tiles, each
 * opening a screen or overlay of the shell through a lambda, and keeps the case library tile so
 * refresh can rewrite its note from the current case count. QuickEntries lays out seven entries;
 * each either reads a run-mode hook from the shell's services through a pointer to member, and is
 * disabled when that hook is empty, or uses a fixed action of its own.
 */
#include "ui/screens/home_entries.h"

#include "ui/app_shell.h"
#include "ui/screens/card_button.h"
#include "ui/screens/page_parts.h"

#include <QHBoxLayout>
#include <QLabel>

#include <functional>

namespace orv::ui {

namespace {

using ModeHook = std::function<void(AppShell&)> RunModes::*;

// With a count of 12 the note reads "12 · " followed by the filter text; with no count only the
// filter text shows.
QString casesNote(const AppShell& shell) {
    const std::optional<int> n = shell.progress().caseCount();
    const QString rest = QStringLiteral("模块 / 标签 / 场景筛选");
    return n ? QStringLiteral("%1 · ").arg(*n) + rest : rest;
}

}  // namespace

HomeTiles::HomeTiles(AppShell& shell, QWidget* parent) : QFrame(parent), shell_(shell) {
    setObjectName("homeTiles");
    setAccessibleName(QStringLiteral("主要入口"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    struct Tile {
        const char* icon;
        const char* title;
        QString note;
        const char* name;
        std::function<void()> open;
    };
    const Tile tiles[] = {
        {"🫀", "病例库", casesNote(shell), "tileCases", [this] { shell_.showScreen("cases"); }},
        {"📚", "学习中心", QStringLiteral("教程 · 图谱 · 计算器 · 认证考试"), "tileLearn",
         [this] { shell_.openOverlay("learn"); }},
        {"📈", "成长与进度", QStringLiteral("职称 · 成就 · 技能树 · 多档案"), "tileProgress",
         [this] { shell_.openOverlay("progress"); }},
        {"👥", "多人 / 社交", QStringLiteral("双人 · 观战 · 对战码 · 班级"), "tileSocial",
         [this] { shell_.openOverlay("social"); }},
    };
    for (const Tile& t : tiles) {
        auto* tile =
            new CardButton({{qtext(t.icon), "tileIcon"}, {qtext(t.title), "tileTitle"}, {t.note, "tileNote"}},
                           t.name, this, QMargins(16, 14, 16, 14));
        tile->setProperty("role", "tile");
        // Four equal tiles, as high as the tallest.
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(tile, 1);
        // Only the library tile is remembered, so that refresh can reach it.
        if (QByteArray(t.name) == "tileCases") cases_ = tile;
        connect(tile, &QPushButton::clicked, this, t.open);
    }
}

void HomeTiles::refresh() {
    // Index 2 is the note, the third line after icon and title; this relies on the constructor
    // having set cases_, which it does because the tiles array holds "tileCases".
    cases_->setLineText(2, casesNote(shell_));
}

QuickEntries::QuickEntries(AppShell& shell, QWidget* parent) : QFrame(parent) {
    setObjectName("homeQuick");
    setAccessibleName(QStringLiteral("快捷入口"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    // Either a run mode of the shell or a direct action.
    struct Entry {
        const char* icon;
        const char* title;
        const char* name;
        ModeHook mode;
        std::function<void(AppShell&)> open;
    };
    const Entry entries[] = {
        {"📅", "每日一练", "quickDaily", &RunModes::startDaily, {}},
        {"♾", "无尽模式", "quickEndless", &RunModes::startEndless, {}},
        {"⏱", "限时挑战", "quickChallenge", &RunModes::startTimed, {}},
        {"🎛", "自定义推演", "quickFree", nullptr, [](AppShell& s) { s.showScreen("pick"); }},
        {"🏆", "战绩与存档", "quickStats", nullptr, [](AppShell& s) { s.showScreen("stats"); }},
        {"🧰", "平台与诊断", "quickPlatform", nullptr, [](AppShell& s) { s.openOverlay("platform"); }},
        {"📖", "术语与操作速查", "quickTerms", nullptr, [](AppShell& s) { s.openTerm("cpr"); }},
    };
    for (const Entry& e : entries) {
        auto* button = new CardButton({{qtext(e.icon), "quickIcon"}, {qtext(e.title), "quickTitle"}}, e.name,
                                      this, QMargins(8, 8, 8, 8));
        button->setProperty("role", "quick");
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Quick entries have only two lines, icon and title, and both are centred.
        for (int i = 0; i < 2; ++i)
            button->line(i)->setAlignment(Qt::AlignHCenter);
        std::function<void(AppShell&)> open = e.open;
        if (e.mode) {
            // The hook is copied once, here, so the button's enabled state and its action reflect
            // the hook as it stood when the entries were built.
            open = shell.services().modes.*(e.mode);
            button->setEnabled(static_cast<bool>(open));
        }
        row->addWidget(button, 1);
        // The shell is captured by reference and the action by value, so each button keeps its own
        // copy; the guard skips an empty action.
        connect(button, &QPushButton::clicked, this, [&shell, open] {
            if (open) open(shell);
        });
    }
}

}  // namespace orv::ui
