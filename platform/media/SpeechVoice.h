#pragma once

#include <QString>
#include <optional>

namespace platform {

// A voice of the speech synthesizer, found by language code.
class SpeechVoice {
public:
    // The voice for a BCP 47 code ("en-US", "pt-BR", "zh-Hant-TW"): the best voice for the
    // whole code, else for the code with its last parts dropped; none when there is none.
    static std::optional<SpeechVoice> voiceWithLanguage(const QString& code);
    // The voice of the current locale's language, else English.
    static SpeechVoice defaultVoice();

    // The code the voice was asked for.
    const QString& language() const { return language_; }
    // The espeak-ng voice that speaks.
    const QString& identifier() const { return identifier_; }

private:
    SpeechVoice(QString language, QString identifier)
        : language_(std::move(language)), identifier_(std::move(identifier)) {}

    QString language_;
    QString identifier_;
};

} // namespace platform
