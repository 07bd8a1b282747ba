#pragma once

#include <QObject>

#include <string>

class QTextToSpeech;

namespace orv::ui {

// Spoken output through the system's speech engine, created on first use.
// Where no engine exists, or it fails, nothing is said and nothing is reported.
class SpeechVoice : public QObject {
    Q_OBJECT

  public:
    explicit SpeechVoice(QObject* parent = nullptr);

    // Stops what is being said and says `text` in Chinese, slightly fast.
    void say(const std::string& text);
    // 0..1; kept for an engine created later.
    void setVolume(double volume);

  private:
    bool ensureEngine();

    QTextToSpeech* tts_ = nullptr;
    bool unavailable_ = false;
    double volume_ = 1;
};

}  // namespace orv::ui
