/*
 * Loads the deployment settings from a shipped file and a file in the data folder and checks which
 * value wins, entry by entry. The first test takes the real shipped settings; the others write
 * both files into temporary folders. The files are read once and then kept, so a test that changes
 * them must reset that store before a load can see the change. Log capture shows what the loader
 * reports about damaged or unknown content.
 */
#include "shell/DeploymentSettings.h"

#include "ShellFixture.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/SettingsFiles.h"
#include "platform/services/SimulatedAdBehaviour.h"
#include "support/QtPrinters.h"

#include <QFile>

namespace {

namespace K = DeploymentSettingKey;

using ShippedDeploymentSettings = ShellTest; // with an empty data folder

TEST_F(ShippedDeploymentSettings, GiveEverySettingAValue) {
    // Starts before the load, because the messages to be checked are written while loading.
    LogCapture log;
    const DeploymentSettings settings = DeploymentSettings::load();
    for (const QString& key : DeploymentSettings::knownKeys())
        EXPECT_FALSE(settings.value(key).isEmpty()) << qPrintable(key);
    EXPECT_TRUE(log.lines().isEmpty()) << qPrintable(log.lines().join("\n"));
    EXPECT_EQ(settings.value(K::kAdmobBannerAdID), "ca-app-pub-3940256099942544/2934735716");
    bool digits = false;
    // The flag becomes false when the text is not a whole number or does not fit into 64 bits, so
    // it alone decides the check; the number itself is not used.
    settings.value(K::kLiteVersionAppId).toULongLong(&digits);
    EXPECT_TRUE(digits) << "the store identifier is a number";
}

// A resources folder and a data folder of the test's own.
class DeploymentSettingsFiles : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(resources.isValid());
        platform::Bundle::setResourcesRoot(resources.path());
    }
    void TearDown() override {
        // The resources root applies to the whole process, and the temporary folder is deleted
        // with the fixture, so the redirection must not outlast the test.
        platform::Bundle::resetResourcesRoot();
        ShellTest::TearDown();
    }

    // The file is closed when the function ends, which flushes it, so a load right after the call
    // finds the full content. The return type has to be void, because ASSERT_TRUE leaves the
    // function with a plain return.
    static void write(const QString& folder, const QByteArray& content) {
        QFile file(folder + "/Settings.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void writeShipped(const QByteArray& content) { write(resources.path(), content); }
    void writeOverride(const QByteArray& content) { write(home.path(), content); }

    QTemporaryDir resources;
};

TEST_F(DeploymentSettingsFiles, TheDataFolderFileOverridesEntryByEntry) {
    writeShipped(R"({"fadebackParluneEmail": "shipped@parlune.app",
                     "storeHost": "store.example", "liteVersionAppId": "111"})");
    // Holds two of the three shipped names. The e-mail address is left out and has to come through
    // from the shipped file.
    writeOverride(R"({"storeHost": "127.0.0.1:8080", "liteVersionAppId": 222})");
    const DeploymentSettings settings = DeploymentSettings::load();
    EXPECT_EQ(settings.value(K::kStoreHost), "127.0.0.1:8080");
    EXPECT_EQ(settings.value(K::kLiteVersionAppId), "222") << "a whole number reads as digits";
    EXPECT_EQ(settings.value(K::kFadebackParluneEmail), "shipped@parlune.app");
    EXPECT_EQ(settings.value(K::kArtistId), "") << "given by no file";
}

TEST_F(DeploymentSettingsFiles, DamagedOrMissingFilesAddNothingAndAreLogged) {
    // Each row gives the two file contents, the store host that should remain and a piece of the
    // expected log line. In the row with the wrong kinds, the list and 1.5 are dropped one by one,
    // so a.example stays and the artist stays empty.
    const struct {
        const char* name;
        QByteArray shipped; // empty: no file
        QByteArray override;
        const char* storeHost;
        const char* logged;
    } cases[] = {
        {"no shipped file", "", "", "", "no settings file"},
        {"damaged shipped file", "{\"storeHost\": ", "", "", "ignoring damaged settings file"},
        {"shipped file not an object", "[\"storeHost\"]", "", "", "not an object"},
        {"damaged override", "{\"storeHost\": \"a.example\"}", "{storeHost: b}", "a.example",
         "ignoring damaged settings file"},
        {"value of the wrong kind", "{\"storeHost\": \"a.example\"}",
         "{\"storeHost\": [\"b\"], \"artistId\": 1.5}", "a.example", "not text"},
        {"unknown name", "{\"storeHost\": \"a.example\", \"storehost\": \"b\"}", "", "a.example",
         "unknown setting"},
    };
    for (const auto& c : cases) {
        // An empty text writes no file, so the files of the previous row have to be removed or
        // they would count for this one.
        QFile::remove(resources.path() + "/Settings.json");
        QFile::remove(home.path() + "/Settings.json");
        if (!c.shipped.isEmpty())
            writeShipped(c.shipped);
        if (!c.override.isEmpty())
            writeOverride(c.override);
        // Without the reset, every row after the first would get the content kept from the first.
        platform::SettingsFiles::reset();
        LogCapture log;
        const DeploymentSettings settings = DeploymentSettings::load();
        EXPECT_EQ(settings.value(K::kStoreHost), c.storeHost) << c.name;
        EXPECT_EQ(settings.value(K::kArtistId), "") << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name << "\n" << qPrintable(log.lines().join("\n"));
    }
}

TEST_F(DeploymentSettingsFiles, AreReadOnceForTheShellAndTheSimulatedAdNetworks) {
    using platform::AdNetwork;
    using platform::SimulatedAdBehaviour;
    SimulatedAdBehaviour::reset();
    writeShipped(R"({"storeHost": "store.example", "adSimulation": {"Admob": {"startDelay": 2}}})");
    writeOverride(R"({"storeHost": "127.0.0.1:8080"})");
    EXPECT_EQ(DeploymentSettings::load().value(K::kStoreHost), "127.0.0.1:8080");

    // Files changed while the program runs are what the next launch reads.
    writeShipped(R"({"storeHost": "b.example", "adSimulation": {"Admob": {"startDelay": 5}}})");
    writeOverride(
        R"({"storeHost": "127.0.0.1:9090", "adSimulation": {"Admob": {"start": false}}})");
    // The second load still gives port 8080 although the file now says 9090.
    EXPECT_EQ(DeploymentSettings::load().value(K::kStoreHost), "127.0.0.1:8080");
    const platform::AdNetworkBehaviour admob = SimulatedAdBehaviour::forNetwork(AdNetwork::Admob);
    // The ad networks are asked only after the files changed, yet they get the delay of 2 from the
    // first read and not 5, and the new "start": false has no effect. Both readers share one copy.
    EXPECT_EQ(admob.startDelay, 2);
    EXPECT_TRUE(admob.startSucceeds);
    // Drops the simulated delay so that later tests start with the default behaviour.
    SimulatedAdBehaviour::reset();
}

} // namespace
