#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/PcmBuffer.h"
#include "support/AudioEventRecorder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// An output of the test's own, without a device, writing a WAV file and recording its events.
class MediaTest : public ::testing::Test {
protected:
    MediaTest() : output(options(dir)) { output.addEventSink(events); }

    static platform::AudioOutput::Options options(const QTemporaryDir& dir) {
        platform::AudioOutput::Options options;
        options.wavPath = dir.filePath("out.wav");
        return options;
    }
    static QString resource(const QString& name) {
        return platform::Bundle::resourcesRoot() + u'/' + name;
    }
    // What the output wrote so far (the file is valid while it is open).
    platform::PcmBuffer written() const {
        return platform::PcmBuffer::decode(dir.filePath("out.wav")).value();
    }

    QTemporaryDir dir;
    platform::AudioOutput output;
    std::shared_ptr<AudioEventRecorder> events = std::make_shared<AudioEventRecorder>();
};
