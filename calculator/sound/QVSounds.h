#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// User-defaults key of the button-sound number.
inline constexpr char kKeySelectButtonSound[] = "keySelectButtonSound";

// The button-sound numbers, as stored.
enum QVSoundType : qint64 {
    QVSoundTypeSilent = 0,
    QVSoundTypeDada = 1,
    QVSoundTypeDongdong = 2,
    QVSoundTypePiano = 3,
    QVSoundTypeSpeech = 4,
};

// The stored button-sound choice and the sound file of each key in each mode.
class QVSounds {
public:
    // Every mode, in the order the settings list them.
    static QList<qint64> soundsTypes();

    // The stored number; speech when nothing is stored or the number is out of range.
    static qint64 selectedSound();
    // Stores the number and writes the defaults at once.
    static void selectSound(qint64 sound);

    // The resource name of the sound for a key (its text as the screens pass it) in a mode.
    // Recorded voices are bare names ("7.mp3") that resolve to the current language's file.
    static QString pathForParluneAlarmSound(qint64 alarmSound, const QString& buttonStr);

    // The mode's display name.
    static QString soundNameForAlarmSound(qint64 alarmSound);
};
