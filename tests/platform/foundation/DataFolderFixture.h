#pragma once

#include "platform/foundation/DataFolder.h"
#include "platform/foundation/ManualClockFixture.h"
#include "platform/foundation/UserDefaults.h"

#include <QTemporaryDir>

// A manual clock and a fresh data folder (so fresh standard user defaults) for each test.
class DataFolderTest : public ManualClockTest {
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
        ManualClockTest::TearDown();
    }

    QTemporaryDir home;
};
