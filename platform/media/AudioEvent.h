#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace platform {

// One thing the audio layer was asked to do: a sound file played, an utterance spoken, or a
// sound or speech cut off. Events are reported when asked for, not when heard.
struct AudioEvent {
    enum class Kind { File, Speech, Stop };

    Kind kind = Kind::Stop;
    QString name;     // File: the resource name of the sound file
    QString text;     // Speech
    float rate = 1;   // File: playback rate; Speech: the utterance's speech rate
    QString language; // Speech: the language of the voice that speaks

    static AudioEvent file(const QString& name, float rate);
    static AudioEvent speech(const QString& text, float rate, const QString& language);
    static AudioEvent stop();

    // One compact JSON object, e.g. {"event":"file","name":"sounds/dada.mp3","rate":1};
    // keys in alphabetical order.
    QByteArray toJson() const;
};

// Receives every event the audio output logs (the event log file, or a test's recorder).
class AudioEventSink {
public:
    virtual ~AudioEventSink() = default;
    virtual void audioEvent(const AudioEvent& event) = 0;
};

// Writes one JSON object per line; each line is flushed so that the file is whole at any exit.
class AudioEventLogFile : public AudioEventSink {
public:
    explicit AudioEventLogFile(const QString& path);
    void audioEvent(const AudioEvent& event) override;

private:
    QFile file_;
};

} // namespace platform
