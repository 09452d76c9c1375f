#pragma once

#include "platform/foundation/DataFolderFixture.h"
#include "platform/foundation/Environment.h"

// A fresh data folder (so fresh standard user defaults), a manual clock and the machine's own
// environment for each test.
class ShellTest : public DataFolderTest {
protected:
    void TearDown() override {
        DataFolderTest::TearDown();
        platform::Environment::reset();
    }

    platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }
    // What a later launch would read from disk.
    QVariant storedOnDisk(const QString& key) const {
        return platform::UserDefaults(platform::UserDefaults::standard().filePath()).object(key);
    }
};
