/*
 * Plays an AudioGraph through a QAudioSink in push mode. start picks a format the device accepts
 * and wraps the graph in a GraphEncoder that resamples and encodes to that format. A 10 ms precise
 * timer then calls feed to fill the space the sink reports free. The shared atomic state_ is
 * Running while playing, Suspended while paused and None once stopped. stop tears everything down
 * and is used both by start and on failure, so each start begins from nothing.
 */
#include "monitor/audio_stream.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "monitor/core/audio_graph.h"

namespace orv::monitor {

namespace {

constexpr double kBufferSeconds = 0.08;
constexpr int kFeedMs = 10;

SampleEncoding encodingOf(QAudioFormat::SampleFormat format) {
    switch (format) {
        case QAudioFormat::UInt8:
            return SampleEncoding::UInt8;
        case QAudioFormat::Int16:
            return SampleEncoding::Int16;
        case QAudioFormat::Int32:
            return SampleEncoding::Int32;
        // Sample formats other than the three integer ones are encoded as float.
        default:
            return SampleEncoding::Float;
    }
}

// The graph's rate in mono float when the device takes it, else the nearest
// of a few common layouts, else whatever the device prefers.
QAudioFormat formatFor(const QAudioDevice& device, int rate) {
    // Tries mono float, mono int16, stereo float, then stereo int16, all at the graph's own rate.
    for (const int channels : {1, 2}) {
        for (const auto sample : {QAudioFormat::Float, QAudioFormat::Int16}) {
            QAudioFormat f;
            f.setSampleRate(rate);
            f.setChannelCount(channels);
            f.setSampleFormat(sample);
            if (device.isFormatSupported(f)) return f;
        }
    }
    // The preferred format may have another rate, which the encoder's converter then bridges.
    return device.preferredFormat();
}

}  // namespace

GraphEncoder::GraphEncoder(std::shared_ptr<AudioGraph> graph, double deviceRate, int channels,
                           SampleEncoding encoding)
    : graph_(std::move(graph)),
      channels_(std::max(1, channels)),
      encoding_(encoding),
      frameBytes_(bytesPerSample(encoding) * static_cast<std::size_t>(channels_)),
      converter_(graph_->sampleRate(), deviceRate),
      rendered_(static_cast<std::size_t>(std::ceil(static_cast<double>(kChunk) *
                                                   std::max(1.0, graph_->sampleRate() / deviceRate))) +
                2),
      converted_(kChunk) {}

void GraphEncoder::encode(std::size_t frames, char* out) {
    // Requests beyond one chunk are cut to kChunk, so callers loop as feed does.
    frames = std::min(frames, kChunk);
    const float* mono = rendered_.data();
    // At equal rates the graph renders the output frames directly; otherwise it renders the input
    // count the converter needs, which is then resampled into converted_.
    if (converter_.identity()) {
        graph_->render(rendered_.data(), frames);
    } else {
        graph_->render(rendered_.data(), converter_.inputFor(frames));
        converter_.convert(rendered_.data(), frames, converted_.data());
        mono = converted_.data();
    }
    encodeSamples(mono, frames, channels_, encoding_, out);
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
    // About 80 ms of audio: at 48000 Hz stereo int16 that is 3840 frames, or 15360 bytes.
    sink_->setBufferSize(format.bytesForDuration(static_cast<qint64>(kBufferSeconds * 1e6)));
    connect(sink_, &QAudioSink::stateChanged, this, &AudioStream::stateChanged);
    encoder_ = std::make_unique<GraphEncoder>(std::move(graph), format.sampleRate(), format.channelCount(),
                                              encodingOf(format.sampleFormat()));
    bytes_.resize(GraphEncoder::kChunk * encoder_->frameBytes());
    // Set before the sink starts, so a stop the sink reports during start is treated as a device
    // failure and logged.
    state_.store(AudioState::Running);
    device_ = sink_->start();
    // Any failure to start is undone through stop, which leaves the state None.
    if (!device_ || sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        stop();
        return false;
    }
    // Topped up by our own timer, as much as the device takes each time: a
    // late tick is made up at the next one.
    feeder_ = new QTimer(this);
    feeder_->setTimerType(Qt::PreciseTimer);
    connect(feeder_, &QTimer::timeout, this, &AudioStream::feed);
    feeder_->start(kFeedMs);
    // The first fill runs at once instead of waiting for the first tick.
    feed();
    return true;
}

void AudioStream::feed() {
    if (!device_ || state_.load() != AudioState::Running) return;
    // Free bytes become whole frames; space for a partial frame waits for the next tick.
    std::size_t frames =
        static_cast<std::size_t>(std::max<qsizetype>(0, sink_->bytesFree())) / encoder_->frameBytes();
    while (frames > 0) {
        const std::size_t n = std::min(frames, GraphEncoder::kChunk);
        encoder_->encode(n, bytes_.data());
        device_->write(bytes_.data(), static_cast<qint64>(n * encoder_->frameBytes()));
        frames -= n;
    }
}

// Can run repeatedly: each member is checked or reset, and the state always ends as None.
void AudioStream::stop() {
    delete feeder_;
    feeder_ = nullptr;
    if (sink_) {
        // Disconnecting first keeps the StoppedState emitted by sink_->stop() from being taken for
        // a device failure.
        disconnect(sink_, nullptr, this, nullptr);
        sink_->stop();
        delete sink_;
        sink_ = nullptr;
    }
    device_ = nullptr;
    encoder_.reset();
    state_.store(AudioState::None);
}

void AudioStream::suspend() {
    if (!sink_ || state_.load() != AudioState::Running) return;
    sink_->suspend();
    // The sink's new state is applied at once, so state_ reflects the change when the blocking
    // call returns.
    stateChanged(sink_->state());
}

void AudioStream::resume() {
    if (!sink_ || state_.load() != AudioState::Suspended) return;
    sink_->resume();
    stateChanged(sink_->state());
    // Refills straight away, since feed wrote nothing while the stream was suspended.
    feed();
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
