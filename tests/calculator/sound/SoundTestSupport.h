/*
 * Sound tests run in a controlled setting: SetUp points the platform objects shared by the process
 * at a temporary folder, a manual clock and a recorder, and TearDown puts them back. Sounds go to
 * the shared audio output, which reports them to the recorder, and tests compare its lines with
 * those built by file, speech and stop. Time passes when a test advances the clock.
 */
#pragma once

#include "calculator/sound/TextToVoiceManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioOutput.h"
#include "shell/KelvorQVSettingsAppConfig.h"
#include "support/AudioEventRecorder.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Each test gets its own user defaults, a manual clock on the shared scheduler, English as
// locale and first language, the network up, and a recorder of what the shared audio output
// is asked to play.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is set before the defaults are reset, so that the standard defaults start
        // from the test's own folder.
        platform::DataFolder::setRoot(dir.path());
        platform::UserDefaults::resetStandard();
        platform::Scheduler::shared().setClock(clock);
        platform::Environment::setLocaleIdentifier(QStringLiteral("en_US"));
        setLanguage(QStringLiteral("en-US"));
        setOnline(true);
        platform::AudioOutput::shared().addEventSink(events);
    }
    void TearDown() override {
        TextToVoiceManager::shareInstance().stopRead();
        platform::AudioOutput::shared().drain();
        platform::AudioOutput::shared().removeEventSink(events);
        // Pending work is cancelled before the system clock returns, so nothing timed on the
        // manual clock is left to run on real time.
        platform::Scheduler::shared().cancelAll();
        platform::Scheduler::shared().setClock(std::make_shared<platform::SystemClock>());
        platform::Environment::reset();
        platform::UserDefaults::resetStandard();
        platform::DataFolder::resetRoot();
    }

    static void setLanguage(const QString& tag) {
        platform::Environment::setPreferredLanguages({tag});
    }
    static void setOnline(bool online) {
        KelvorQVSettingsAppConfig::shareInstance().setInternetConnected(online);
    }
    static platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

    // Expected event lines.
    static QByteArray file(const QString& name, float rate = 1) {
        return platform::AudioEvent::file(name, rate).toJson();
    }
    // The default rate 0.6 is the speech rate that belongs to speed 1.
    static QByteArray speech(const QString& text, float rate = 0.6f,
                             const QString& language = QStringLiteral("en")) {
        return platform::AudioEvent::speech(text, rate, language).toJson();
    }
    static QByteArray stop() { return platform::AudioEvent::stop().toJson(); }

    // Lets every sound and speech play to its end.
    void finishPlaying() { clock->advance(10); }

    // Deleted with the test object, after TearDown has moved the data root elsewhere.
    QTemporaryDir dir;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::shared_ptr<AudioEventRecorder> events = std::make_shared<AudioEventRecorder>();
};
