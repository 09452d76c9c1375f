/*
 * Turns a language code into an espeak-ng voice by trying the whole code, then ever shorter forms
 * of it, against the voices SpeechEngine lists. Each try goes through bestVoice, which looks for a
 * preferred voice first and otherwise takes the lowest priority number. An empty identifier from
 * it means no match, and the search moves on.
 */
#include "platform/media/SpeechVoice.h"

#include "platform/media/SpeechEngine.h"

#include <QLocale>
#include <QStringList>
#include <climits>

namespace platform {
namespace {

// Where espeak-ng's first choice speaks badly: its default Mandarin voice spells Han characters
// that are missing from its dictionary as English text, the pinyin one reads them.
const QString* preferredVoice(const QString& language) {
    static const QList<QPair<QString, QString>> preferred = {
        {QStringLiteral("zh"), QStringLiteral("sit/cmn-Latn-pinyin")},
    };
    for (const auto& [code, identifier] : preferred)
        if (code == language)
            return &identifier;
    return nullptr;
}

QString bestVoice(const QString& language) {
    const auto& voices = SpeechEngine::shared().voices();
    if (const QString* identifier = preferredVoice(language))
        for (const auto& voice : voices)
            if (voice.identifier == *identifier)
                return voice.identifier;
    QString best;
    int bestPriority = INT_MAX;
    // The comparison is strict, so on equal priorities the earlier voice stays: 5, 2, 2 picks the
    // second one.
    for (const auto& voice : voices)
        for (const auto& [priority, code] : voice.languages)
            if (code == language && priority < bestPriority) {
                best = voice.identifier;
                bestPriority = priority;
            }
    return best;
}

} // namespace

std::optional<SpeechVoice> SpeechVoice::voiceWithLanguage(const QString& code) {
    // "zh_Hant_TW" is tried as "zh-hant-tw", "zh-hant" and "zh"; only the last can match the
    // preferred table. An empty code ends the loop at once.
    QStringList parts = code.toLower().replace(QLatin1Char('_'), QLatin1Char('-')).split('-');
    for (; !parts.isEmpty() && !parts.first().isEmpty(); parts.removeLast()) {
        const QString identifier = bestVoice(parts.join('-'));
        if (!identifier.isEmpty())
            return SpeechVoice(code, identifier);
    }
    return std::nullopt;
}

SpeechVoice SpeechVoice::defaultVoice() {
    if (auto voice = voiceWithLanguage(QLocale().bcp47Name()))
        return *voice;
    if (auto english = voiceWithLanguage(QStringLiteral("en")))
        return *english;
    return SpeechVoice(QStringLiteral("en"), QString());
}

} // namespace platform
