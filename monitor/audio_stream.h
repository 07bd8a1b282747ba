#pragma once

#include <QAudio>
#include <QIODevice>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monitor/core/audio_format.h"
#include "monitor/core/audio_types.h"

class QAudioDevice;
class QAudioSink;

namespace orv::monitor {

class AudioGraph;

// The bytes a sound device pulls: the graph rendered on demand, converted to
// the device's rate, encoding and channels. Read on the audio thread only.
class GraphReader final : public QIODevice {
    Q_OBJECT

  public:
    GraphReader(std::shared_ptr<AudioGraph> graph, double deviceRate, int channels, SampleEncoding encoding,
                QObject* parent = nullptr);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    static constexpr std::size_t kChunk = 1024;  // frames rendered at a time

    std::shared_ptr<AudioGraph> graph_;
    int channels_;
    SampleEncoding encoding_;
    std::size_t frameBytes_;
    RateConverter converter_;
    std::vector<float> rendered_;
    std::vector<float> converted_;
};

// Lives on the audio thread: opens a sink on a device and feeds it from a
// GraphReader, keeping about 60 ms buffered so that a slow UI frame never
// reaches the speaker. Reports its state through a shared atomic.
class AudioStream final : public QObject {
    Q_OBJECT

  public:
    AudioStream(std::atomic<AudioState>& state, std::function<void(const std::string&)> log);
    ~AudioStream() override;

    // Stops any earlier stream and plays `graph` on `device`; false when the device refuses.
    bool start(const QAudioDevice& device, std::shared_ptr<AudioGraph> graph);
    void stop();
    void suspend();
    void resume();

  private:
    void stateChanged(QAudio::State state);

    std::atomic<AudioState>& state_;
    std::function<void(const std::string&)> log_;
    QAudioSink* sink_ = nullptr;
    GraphReader* reader_ = nullptr;
};

}  // namespace orv::monitor
