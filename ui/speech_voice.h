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

  private:
    bool ensureEngine();

    QTextToSpeech* tts_ = nullptr;
    bool unavailable_ = false;
};

}  // namespace orv::ui
