/*
 * Drives an AudioStream that lives on a dedicated time-critical thread. Each call into the stream
 * is a blocking queued invocation, so the calling thread waits for every start, stop, suspend or
 * resume to finish. The stream and this object share state_ as an atomic, so state() is read
 * without crossing threads. A QMediaDevices watcher only sets devicesChanged_, which open consults
 * to decide whether a repeated call rebuilds the stream.
 */
#include "monitor/audio_device.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include "monitor/audio_stream.h"
#include "monitor/core/audio_graph.h"

namespace orv::monitor {

QtAudioOutput::QtAudioOutput(std::function<void(const std::string&)> debugLog, QObject* parent)
    : QObject(parent), log_(std::move(debugLog)) {
    thread_.setObjectName(QStringLiteral("orv-audio"));
}

QtAudioOutput::~QtAudioOutput() {
    if (stream_) {
        // The stream is deleted on its own thread before that thread quits, because a queued call
        // could not run afterwards.
        QMetaObject::invokeMethod(
            stream_, [this] { delete stream_; }, Qt::BlockingQueuedConnection);
        stream_ = nullptr;
    }
    thread_.quit();
    thread_.wait();
}

void QtAudioOutput::startThread() {
    if (stream_) return;
    devices_ = new QMediaDevices(this);
    connect(devices_, &QMediaDevices::audioOutputsChanged, this, [this] { devicesChanged_ = true; });
    // The stream reports from the audio thread; its lines are written here.
    auto post = [this](const std::string& line) {
        // The line is queued to this object's thread, so log_ never runs on the audio thread.
        QMetaObject::invokeMethod(
            this,
            [this, line] {
                if (log_) log_(line);
            },
            Qt::QueuedConnection);
    };
    stream_ = new AudioStream(state_, post);
    stream_->moveToThread(&thread_);
    thread_.start(QThread::TimeCriticalPriority);
}

void QtAudioOutput::open(std::shared_ptr<AudioGraph> graph) {
    if (!graph) return;
    startThread();
    const bool sameGraph = graph == graph_;
    // The same graph with no device change returns at once; devicesChanged_ starts true, so the
    // first open always goes on.
    if (sameGraph && !devicesChanged_) return;
    devicesChanged_ = false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // A change in the device list that left the default device playing changes nothing.
    if (sameGraph && state_.load() != AudioState::None && device.id() == deviceId_) return;
    graph_ = std::move(graph);
    deviceId_ = device.id();
    if (device.isNull()) {
        QMetaObject::invokeMethod(
            stream_, [this] { stream_->stop(); }, Qt::BlockingQueuedConnection);
        if (log_) log_("没有可用的音频输出设备：声音关闭");
        return;
    }
    bool started = false;
    QMetaObject::invokeMethod(
        stream_, [this, &device, &started] { started = stream_->start(device, graph_); },
        Qt::BlockingQueuedConnection);
    if (!started && log_) log_("音频输出设备无法打开：" + device.description().toStdString() + "；声音关闭");
}

void QtAudioOutput::resume() {
    if (stream_ && state_.load() == AudioState::Suspended)
        QMetaObject::invokeMethod(
            stream_, [this] { stream_->resume(); }, Qt::BlockingQueuedConnection);
}

void QtAudioOutput::suspend() {
    if (stream_ && state_.load() == AudioState::Running)
        QMetaObject::invokeMethod(
            stream_, [this] { stream_->suspend(); }, Qt::BlockingQueuedConnection);
}

}  // namespace orv::monitor
