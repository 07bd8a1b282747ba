/*
 * Speaks text through a Qt text-to-speech engine that is created the first time something is said.
 * ensureEngine remembers when no engine is installed, so later calls return at once. A volume set
 * before the engine exists is applied when it is created.
 */
#include "ui/speech_voice.h"

#include <QLocale>
#include <QTextToSpeech>

#include <algorithm>

namespace orv::ui {

namespace {

// 1.05 times the normal pace; the engine's scale runs from -1 (slowest)
// through 0 (normal) to 1 (fastest).
constexpr double kRate = 0.05;

}  // namespace

SpeechVoice::SpeechVoice(QObject* parent) : QObject(parent) {}

bool SpeechVoice::ensureEngine() {
    // An engine that has entered the error state is kept rather than recreated, so each later say
    // does nothing.
    if (tts_) return tts_->state() != QTextToSpeech::Error;
    if (unavailable_) return false;
    if (QTextToSpeech::availableEngines().isEmpty()) {
        unavailable_ = true;
        return false;
    }
    tts_ = new QTextToSpeech(this);
    // A failed engine stays in tts_, so the first check above returns false on every later call.
    if (tts_->state() == QTextToSpeech::Error) return false;
    tts_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    tts_->setRate(kRate);
    tts_->setVolume(volume_);
    return true;
}

void SpeechVoice::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (tts_) tts_->setVolume(volume_);
}

void SpeechVoice::say(const std::string& text) {
    if (!ensureEngine()) return;
    // Stopping first makes a new line interrupt the current speech rather than queue behind it.
    tts_->stop();
    tts_->say(QString::fromStdString(text));
}

}  // namespace orv::ui
