#pragma once

#include <QAudio>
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
class QIODevice;
class QTimer;

namespace orv::monitor {

class AudioGraph;

// The graph rendered on demand and converted to a device's rate, sample
// encoding and channels.
class GraphEncoder {
  public:
    GraphEncoder(std::shared_ptr<AudioGraph> graph, double deviceRate, int channels, SampleEncoding encoding);
    std::size_t frameBytes() const { return frameBytes_; }
    // Renders the next `frames` device frames (at most kChunk) into `out`.
    void encode(std::size_t frames, char* out);

    static constexpr std::size_t kChunk = 1024;

  private:
    std::shared_ptr<AudioGraph> graph_;
    int channels_;
    SampleEncoding encoding_;
    std::size_t frameBytes_;
    RateConverter converter_;
    std::vector<float> rendered_;
    std::vector<float> converted_;
};

// Lives on the audio thread: opens a sink on a device and keeps its buffer
// (about 80 ms) topped up from the graph every 10 ms, so that a slow UI frame
// never reaches the speaker. Reports its state through a shared atomic.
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
    void feed();
    void stateChanged(QAudio::State state);

    std::atomic<AudioState>& state_;
    std::function<void(const std::string&)> log_;
    QAudioSink* sink_ = nullptr;
    QIODevice* device_ = nullptr;  // the sink's, written to
    QTimer* feeder_ = nullptr;
    std::unique_ptr<GraphEncoder> encoder_;
    std::vector<char> bytes_;
};

}  // namespace orv::monitor
