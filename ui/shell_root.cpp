/*
 * Builds the shell's root widget. It creates the AppShell from deps, a stack with one page per key
 * from createScreens, the overlay layer, the toast and two live regions. It then wires the shell's
 * signals to screen switching, window style marks, spoken announcements and raising the toast. It
 * also installs itself as an application-wide event filter, to catch Escape in its own window and
 * the menu page's first paint. The destructor deletes the child widgets while shell_ still exists,
 * and resources_ is released after the shell.
 */
#include "ui/shell_root.h"

#include "ui/live_region.h"
#include "ui/overlays/overlay_set.h"
#include "ui/screens/screen_page.h"
#include "ui/screens/screen_set.h"
#include "ui/toast_view.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>

namespace orv::ui {

namespace {

// Where Escape belongs to the field: text fields, list boxes and text areas.
bool isTextEntry(const QWidget* w) {
    // A null focus widget, e.g. nothing focused, does not keep Escape.
    if (!w) return false;
    // These widgets keep Escape whether or not they are editable.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w))
        return true;
    // A read-only text area gives Escape up, so it closes the top overlay instead.
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
    return false;
}

}  // namespace

ShellRoot::ShellRoot(AppShell::Deps deps, std::unique_ptr<ShellResources> resources, QWidget* parent)
    : QWidget(parent), resources_(std::move(resources)) {
    setObjectName("shellRoot");
    setAttribute(Qt::WA_StyledBackground);
    // Copied out before deps is moved into the AppShell, after which deps.services must not be
    // read.
    auto installShortcuts = deps.services.installShortcuts;
    shell_ = std::make_unique<AppShell>(std::move(deps));

    stack_ = new QStackedWidget(this);
    stack_->setObjectName("screens");
    pages_ = createScreens(*shell_, stack_);
    for (const auto& [key, page] : pages_)
        stack_->addWidget(page);
    // The shell's starting screen must be one of createScreens' keys; at() throws otherwise.
    stack_->setCurrentWidget(pages_.at(shell_->state().screen));

    // Created after the stack, so these siblings paint above the screens; the toast, created after
    // the overlay layer, starts above it.
    overlays_ = new OverlayLayer(*shell_, overlayFactories(), this);
    toast_ = new ToastView(*shell_, this);
    announcer_ = new LiveRegion(QStringLiteral("shellAnnouncement"), this);
    logRegion_ = new LiveRegion(QStringLiteral("shellLogLine"), this);

    connect(shell_.get(), &AppShell::screenChanged, this, &ShellRoot::switchScreen);
    connect(shell_.get(), &AppShell::pageMarkChanged, this, &ShellRoot::applyMark);
    connect(shell_.get(), &AppShell::announcementChanged, announcer_, &LiveRegion::say);
    connect(shell_.get(), &AppShell::lastLogLineChanged, logRegion_, &LiveRegion::say);
    // The toast stays above whatever overlay opens after it.
    connect(shell_.get(), &AppShell::overlayChanged, toast_, [this] { toast_->raise(); });

    // Application-wide so Escape is seen whichever child has focus; eventFilter narrows it to this
    // window.
    qApp->installEventFilter(this);
    // Shortcuts are installed before start(), so they are in place when the shell begins.
    if (installShortcuts) installShortcuts(*shell_, this);
    shell_->start();
}

ShellRoot::~ShellRoot() {
    qApp->removeEventFilter(this);
    // Closing the window on the way out reports a visibility change to a shell that is gone.
    if (watchedWindow_) disconnect(watchedWindow_, nullptr, this, nullptr);
    // The widgets read the shell; they go before it does.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Deleting the direct children here runs their destructors while shell_ is still alive; member
    // destruction only comes after this body.
    qDeleteAll(children);
}

ScreenPage* ShellRoot::page(const std::string& key) const {
    const auto found = pages_.find(key);
    // Unknown keys give nullptr.
    return found == pages_.end() ? nullptr : found->second;
}

void ShellRoot::switchScreen(const QString& key, const QString& previous) {
    ScreenPage* next = page(key.toStdString());
    // An unknown key leaves the current page showing.
    if (!next) return;
    // The new page is told which page it came from (nullptr if unknown) before it becomes current.
    next->entered(page(previous.toStdString()));
    stack_->setCurrentWidget(next);
}

void ShellRoot::applyMark(const QString& mark, bool on) {
    QWidget* target = window();
    // On sets the property to true; off clears it with an invalid QVariant. The unpolish/polish
    // pair makes style sheet selectors that test the property apply again.
    target->setProperty(mark.toUtf8().constData(), on ? QVariant(true) : QVariant());
    target->style()->unpolish(target);
    target->style()->polish(target);
}

void ShellRoot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Mounted into the window only now: the page marks move onto it.
    if (window() != markedWindow_) {
        markedWindow_ = window();
        for (const std::string& mark : shell_->pageMarks())
            applyMark(QString::fromStdString(mark), true);
    }
    watchWindow();
}

void ShellRoot::watchWindow() {
    QWindow* handle = window()->windowHandle();
    // A window has no handle until it is created natively; the same handle is not connected twice.
    if (!handle || handle == watchedWindow_) return;
    if (watchedWindow_) disconnect(watchedWindow_, nullptr, this, nullptr);
    watchedWindow_ = handle;
    connect(handle, &QWindow::visibilityChanged, this, [this](QWindow::Visibility v) {
        // Hidden and minimized both count as not visible; any other visibility counts as visible.
        shell_->setWindowVisible(v != QWindow::Hidden && v != QWindow::Minimized);
    });
}

void ShellRoot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The stack and the overlay layer are sized by hand to the whole root, since the root has no
    // layout.
    stack_->setGeometry(rect());
    overlays_->setGeometry(rect());
    toast_->place();
    // The live regions are parked at the origin.
    announcer_->move(0, 0);
    logRegion_->move(0, 0);
    shell_->windowResized();
}

bool ShellRoot::escapePressed() {
    // Inside a text entry the key is not consumed, so the field handles Escape itself.
    if (isTextEntry(QApplication::focusWidget())) return false;
    // True, which consumes the key, only when the shell reports that an overlay was closed.
    return shell_->closeTopOverlay();
}

bool ShellRoot::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        const auto* w = qobject_cast<QWidget*>(watched);
        // Key presses from other windows pass through untouched.
        if (w && w->window() == window()) return escapePressed();
        return false;
    }
    // Needs a "menu" page, since at() throws otherwise; homePainted_ is set first so later paints
    // skip this branch.
    if (!homePainted_ && event->type() == QEvent::Paint && watched == pages_.at("menu")) {
        homePainted_ = true;
        // Emitted once the paint pass has ended and the frame has gone out.
        QTimer::singleShot(0, this, &ShellRoot::homePainted);
    }
    return false;
}

}  // namespace orv::ui
