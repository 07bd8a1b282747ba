#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QTimer;

namespace orv::host {

// Intervals of the boot layer; tests shorten them.
struct BootTimings {
    int failAfterMs = 8000;   // show the failure block if nothing is mounted by then
    int fadeMs = 200;         // opacity transition once the application is mounted
    int removeAfterMs = 220;  // the layer is deleted this long after the fade starts
};

// The layer that covers the window while the application is being created:
// a spinning ring and a loading line, and a failure block with a reload
// button for when the application area is still empty after a while.
class BootLayer : public QWidget {
    Q_OBJECT

  public:
    BootLayer(std::function<bool()> applicationAreaEmpty, BootTimings timings = {},
              QWidget* parent = nullptr);

    bool failureShown() const;
    QPushButton* reloadButton() const { return reload_; }

    // The application is in place: on the next frame the layer fades out and
    // it deletes itself shortly after.
    void dismiss();
    bool dismissing() const { return dismissing_; }

  signals:
    void reloadRequested();

  private:
    void checkStarted();
    void startFade();

    std::function<bool()> applicationAreaEmpty_;
    BootTimings timings_;
    QWidget* failure_;
    QPushButton* reload_;
    QTimer* failTimer_;
    bool dismissing_ = false;
};

}  // namespace orv::host
