/*
 * Checks where the program keeps its data: a root set in code or by argument, then PARLUNE_HOME,
 * then the XDG data folder. The root is process-wide, so each test clears what it set.
 */
#include "platform/foundation/DataFolder.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::DataFolder;

TEST(DataFolder, ExplicitRootWinsOverEnvironmentAndMakesSubfolders) {
    QTemporaryDir env, explicitDir;
    qputenv("PARLUNE_HOME", env.path().toUtf8());
    EXPECT_EQ(DataFolder::root(), env.path());

    DataFolder::setRoot(explicitDir.path());
    EXPECT_EQ(DataFolder::documents(), explicitDir.path() + "/Documents");
    // Asking for the path is enough to create the folder; nothing else here makes it.
    EXPECT_TRUE(QFileInfo(DataFolder::preferences()).isDir());
    DataFolder::resetRoot();
    qunsetenv("PARLUNE_HOME");
}

TEST(DataFolder, FallsBackToXdgDataHome) {
    // Cleared so that the lookup reaches XDG_DATA_HOME, under which a "parlune" folder is used.
    qunsetenv("PARLUNE_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/xdg-test");
    EXPECT_EQ(DataFolder::root(), "/tmp/xdg-test/parlune");
    qunsetenv("XDG_DATA_HOME");
}

TEST(DataFolder, DataDirArgumentSetsTheRootInBothForms) {
    // Options other than --data-dir are passed over, wherever they stand in the list.
    DataFolder::applyArguments({"--language", "fr", "--data-dir", "/tmp/parlune-a"});
    EXPECT_EQ(DataFolder::root(), "/tmp/parlune-a");
    DataFolder::applyArguments({"--data-dir=/tmp/parlune-b", "--device", "phone"});
    EXPECT_EQ(DataFolder::root(), "/tmp/parlune-b");
    DataFolder::applyArguments({"--data-dir"});
    EXPECT_EQ(DataFolder::root(), "/tmp/parlune-b") << "an option without its value is ignored";
    DataFolder::resetRoot();
}
