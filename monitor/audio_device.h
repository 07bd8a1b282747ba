#pragma once

#include <QByteArray>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "monitor/core/audio_output.h"

class QMediaDevices;

namespace orv::monitor {

class AudioStream;

// The desktop's sound output: the system's default device, played from its
// own thread so that rendering never waits for the UI. Opened on first use;
// when there is no device, or it fails or goes away, the state is "none", one
// debug line is logged and nothing more is tried until the devices change,
// after which the next `open` (at an unlock) starts over on the new default.
class QtAudioOutput final : public QObject, public AudioOutput {
    Q_OBJECT

  public:
    explicit QtAudioOutput(std::function<void(const std::string&)> debugLog = {}, QObject* parent = nullptr);
    ~QtAudioOutput() override;

    void open(std::shared_ptr<AudioGraph> graph) override;
    AudioState state() const override { return state_.load(); }
    void resume() override;
    void suspend() override;

  private:
    void startThread();

    std::function<void(const std::string&)> log_;
    std::atomic<AudioState> state_{AudioState::None};
    QThread thread_;
    AudioStream* stream_ = nullptr;  // lives on thread_
    QMediaDevices* devices_ = nullptr;
    bool devicesChanged_ = true;
    std::shared_ptr<AudioGraph> graph_;
    QByteArray deviceId_;
};

}  // namespace orv::monitor
