#pragma once

#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/ManualClockFixture.h"
#include "platform/foundation/UserDefaults.h"

#include <QTemporaryDir>

// A fresh data folder (so fresh standard user defaults), a manual clock and the machine's own
// environment for each test.
class ShellTest : public ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        ASSERT_TRUE(home.isValid());
        platform::DataFolder::setRoot(home.path());
        platform::UserDefaults::resetStandard();
    }
    void TearDown() override {
        platform::UserDefaults::resetStandard();
        platform::DataFolder::resetRoot();
        platform::Environment::reset();
        ManualClockTest::TearDown();
    }

    platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }
    // What a later launch would read from disk.
    QVariant storedOnDisk(const QString& key) const {
        return platform::UserDefaults(platform::UserDefaults::standard().filePath()).object(key);
    }

    QTemporaryDir home;
};
