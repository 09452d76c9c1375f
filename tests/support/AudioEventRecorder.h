#pragma once

#include "platform/media/AudioEvent.h"

#include <QByteArrayList>

// Keeps the audio events a test's output logs, as their JSON lines.
class AudioEventRecorder : public platform::AudioEventSink {
public:
    void audioEvent(const platform::AudioEvent& event) override { lines.append(event.toJson()); }
    QByteArrayList lines;
};
