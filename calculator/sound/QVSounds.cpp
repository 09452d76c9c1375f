/*
 * Maps the stored mode number and a key's text to the name of a sound resource, and a mode number
 * to its display name. Numbers are brought into range when read, not when stored, and the names
 * returned here are turned into files by QVSoundManager.
 */
#include "calculator/sound/QVSounds.h"

#include "platform/foundation/UserDefaults.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/NSUserDefaults+Additions.h"

namespace {

const QString kClickDada = QStringLiteral("sounds/dada.mp3");
const QString kClickDongdong = QStringLiteral("sounds/dongdong.mp3");
const QString kPianoClear = QStringLiteral("piano/P_c.mp3");
const QString kPianoOperator = QStringLiteral("piano/P_d.mp3");

// The size test guards front() against an empty key and keeps longer texts such as "12" out.
bool isDigit(const QString& key) {
    return key.size() == 1 && key.front() >= u'0' && key.front() <= u'9';
}

QString pianoSound(const QString& key) {
    // The key "7" gives "piano/P_7.mp3".
    if (isDigit(key))
        return QStringLiteral("piano/P_%1.mp3").arg(key);
    if (key == u"ac" || key == u"(" || key == u")")
        return kPianoClear;
    // The operators, the point, "=", "%" and unrecognised keys share this note.
    return kPianoOperator;
}

QString recordedVoice(const QString& key) {
    // The key "7" gives "7.mp3", with no folder in front, unlike the click and piano names.
    if (isDigit(key))
        return key + QStringLiteral(".mp3");
    static const QList<QPair<QString, QString>> voices = {
        {QStringLiteral("."), QStringLiteral("point.mp3")},
        {QStringLiteral("ac"), QStringLiteral("clear.mp3")},
        {QStringLiteral("÷"), QStringLiteral("divide.mp3")},
        {QStringLiteral("x"), QStringLiteral("multiply.mp3")},
        {QStringLiteral("-"), QStringLiteral("subtract.mp3")},
        {QStringLiteral("+"), QStringLiteral("plus.mp3")},
        {QStringLiteral("%"), QStringLiteral("percent.mp3")},
        {QStringLiteral("="), QStringLiteral("equal.mp3")},
    };
    for (const auto& [text, file] : voices)
        if (text == key)
            return file;
    // Brackets and the delete key have no recording of their own.
    return kClickDada;
}

} // namespace

// QVSoundsViewController finds a mode by its row's position in this list, so the order must match
// its title table.
QList<qint64> QVSounds::soundsTypes() {
    return {QVSoundTypeSilent, QVSoundTypeDada, QVSoundTypeDongdong, QVSoundTypePiano,
            QVSoundTypeSpeech};
}

// As unsigned, -1 becomes the largest 64-bit number, so -1 and 7 both give 4, while 3 stays 3.
qint64 QVSounds::selectedSound() {
    const qint64 stored = NSUserDefaults::integerForKey(platform::UserDefaults::standard(),
                                                        kKeySelectButtonSound, QVSoundTypeSpeech);
    // Read as unsigned, so that a negative number falls on the last mode too.
    return quint64(stored) >= quint64(QVSoundTypeSpeech) ? QVSoundTypeSpeech : stored;
}

// Stored unchecked; selectedSound corrects an out-of-range number when it reads it.
void QVSounds::selectSound(qint64 sound) {
    NSUserDefaults::saveInteger(platform::UserDefaults::standard(), sound, kKeySelectButtonSound);
}

QString QVSounds::pathForParluneAlarmSound(qint64 alarmSound, const QString& buttonStr) {
    switch (alarmSound) {
    case QVSoundTypePiano:
        return pianoSound(buttonStr);
    case QVSoundTypeSpeech:
        return recordedVoice(buttonStr);
    case QVSoundTypeDongdong:
        return kClickDongdong;
    // Silent and unknown numbers end up here with the Dada click as well, so a caller must deal
    // with silence before it asks for a name.
    default:
        return kClickDada;
    }
}

QString QVSounds::soundNameForAlarmSound(qint64 alarmSound) {
    static const QList<QPair<qint64, QString>> names = {
        {QVSoundTypeDada, QStringLiteral("Sound One")},
        {QVSoundTypeDongdong, QStringLiteral("Sound Two")},
        {QVSoundTypePiano, QStringLiteral("Piano Sound")},
        {QVSoundTypeSpeech, QStringLiteral("Speech")},
    };
    for (const auto& [sound, name] : names)
        if (sound == alarmSound)
            return KelvorOxloLocalizeUtil::localizedStringForKey(name, name);
    // Reached for Silent and for numbers outside the table. Here the fallback text differs from
    // the key.
    return KelvorOxloLocalizeUtil::localizedStringForKey(QStringLiteral("Silent"),
                                                         QStringLiteral("无声"));
}
