#include "monitor/audio_stream.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>

#include <algorithm>
#include <cmath>

#include "monitor/core/audio_graph.h"

namespace orv::monitor {

namespace {

constexpr double kBufferSeconds = 0.06;

SampleEncoding encodingOf(QAudioFormat::SampleFormat format) {
    switch (format) {
        case QAudioFormat::UInt8:
            return SampleEncoding::UInt8;
        case QAudioFormat::Int16:
            return SampleEncoding::Int16;
        case QAudioFormat::Int32:
            return SampleEncoding::Int32;
        default:
            return SampleEncoding::Float;
    }
}

// The graph's rate in mono float when the device takes it, else the nearest
// of a few common layouts, else whatever the device prefers.
QAudioFormat formatFor(const QAudioDevice& device, int rate) {
    for (const int channels : {1, 2}) {
        for (const auto sample : {QAudioFormat::Float, QAudioFormat::Int16}) {
            QAudioFormat f;
            f.setSampleRate(rate);
            f.setChannelCount(channels);
            f.setSampleFormat(sample);
            if (device.isFormatSupported(f)) return f;
        }
    }
    return device.preferredFormat();
}

}  // namespace

GraphReader::GraphReader(std::shared_ptr<AudioGraph> graph, double deviceRate, int channels,
                         SampleEncoding encoding, QObject* parent)
    : QIODevice(parent),
      graph_(std::move(graph)),
      channels_(std::max(1, channels)),
      encoding_(encoding),
      frameBytes_(bytesPerSample(encoding) * static_cast<std::size_t>(channels_)),
      converter_(graph_->sampleRate(), deviceRate),
      rendered_(static_cast<std::size_t>(std::ceil(static_cast<double>(kChunk) *
                                                   std::max(1.0, graph_->sampleRate() / deviceRate))) +
                2),
      converted_(kChunk) {}

qint64 GraphReader::bytesAvailable() const {
    // Sound is made on demand: there is always another chunk.
    return static_cast<qint64>(kChunk * frameBytes_) + QIODevice::bytesAvailable();
}

qint64 GraphReader::readData(char* data, qint64 maxSize) {
    const std::size_t frames = static_cast<std::size_t>(std::max<qint64>(0, maxSize)) / frameBytes_;
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t n = std::min(kChunk, frames - done);
        const float* mono = rendered_.data();
        if (converter_.identity()) {
            graph_->render(rendered_.data(), n);
        } else {
            graph_->render(rendered_.data(), converter_.inputFor(n));
            converter_.convert(rendered_.data(), n, converted_.data());
            mono = converted_.data();
        }
        encodeSamples(mono, n, channels_, encoding_, data + done * frameBytes_);
        done += n;
    }
    return static_cast<qint64>(done * frameBytes_);
}

AudioStream::AudioStream(std::atomic<AudioState>& state, std::function<void(const std::string&)> log)
    : state_(state), log_(std::move(log)) {}

AudioStream::~AudioStream() {
    stop();
}

bool AudioStream::start(const QAudioDevice& device, std::shared_ptr<AudioGraph> graph) {
    stop();
    const QAudioFormat format = formatFor(device, static_cast<int>(graph->sampleRate()));
    if (!format.isValid()) return false;
    sink_ = new QAudioSink(device, format, this);
    sink_->setBufferSize(format.bytesForDuration(static_cast<qint64>(kBufferSeconds * 1e6)));
    connect(sink_, &QAudioSink::stateChanged, this, &AudioStream::stateChanged);
    reader_ = new GraphReader(std::move(graph), format.sampleRate(), format.channelCount(),
                              encodingOf(format.sampleFormat()), this);
    reader_->open(QIODevice::ReadOnly);
    state_.store(AudioState::Running);
    sink_->start(reader_);
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        stop();
        return false;
    }
    return true;
}

void AudioStream::stop() {
    if (sink_) {
        disconnect(sink_, nullptr, this, nullptr);
        sink_->stop();
        delete sink_;
        sink_ = nullptr;
    }
    delete reader_;
    reader_ = nullptr;
    state_.store(AudioState::None);
}

void AudioStream::suspend() {
    if (!sink_ || state_.load() != AudioState::Running) return;
    sink_->suspend();
    stateChanged(sink_->state());
}

void AudioStream::resume() {
    if (!sink_ || state_.load() != AudioState::Suspended) return;
    sink_->resume();
    stateChanged(sink_->state());
}

void AudioStream::stateChanged(QAudio::State state) {
    switch (state) {
        case QAudio::ActiveState:
        case QAudio::IdleState:
            state_.store(AudioState::Running);
            return;
        case QAudio::SuspendedState:
            state_.store(AudioState::Suspended);
            return;
        case QAudio::StoppedState:
            break;
    }
    if (state_.load() == AudioState::None) return;  // already reported
    // Stopped by the device (it failed or went away), not by us.
    const QAudio::Error error = sink_ ? sink_->error() : QAudio::NoError;
    state_.store(AudioState::None);
    if (log_) log_("音频输出中断（错误 " + std::to_string(static_cast<int>(error)) + "）：声音关闭");
}

}  // namespace orv::monitor
