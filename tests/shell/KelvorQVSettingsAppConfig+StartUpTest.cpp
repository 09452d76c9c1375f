#include "shell/KelvorQVSettingsAppConfig.h"

#include "ShellFixture.h"
#include "platform/foundation/Environment.h"
#include "shell/Plaudo.h"

namespace {

using platform::Environment;

class ConfigStartUp : public ShellTest {
protected:
    void TearDown() override {
        qunsetenv("PARLUNE_NETWORK");
        Plaudo::sharedInstance() = Plaudo();
        ShellTest::TearDown();
    }

    KelvorQVSettingsAppConfig config;
};

} // namespace

TEST_F(ConfigStartUp, ConsentDecidesOutsideChinaAndTheTrackingRequestInside) {
    const struct {
        const char* locale;
        const char* systemVersion;
        bool consentForm;
        bool canRequestAds;
    } cases[] = {
        // Outside China the consent service has never answered here.
        {"en_US", "17.2", true, false},
        {"de_DE", "12", true, false},
        // In China ads wait while a tracking request is still due (14.5 and later).
        {"zh_CN", "12", false, true},
        {"zh_CN", "14.4.1", false, true},
        {"zh_CN", "14.5", false, false},
        {"zh_CN", "17.0", false, false},
    };
    for (const auto& c : cases) {
        Environment::setLocaleIdentifier(c.locale);
        Environment::setSystemVersion(c.systemVersion);
        EXPECT_EQ(config.shouldShowGDPRParluneConsentFrom(), c.consentForm) << c.locale;
        EXPECT_EQ(config.canRequestAdsAccordingConsentAndATTInfo(), c.canRequestAds)
            << c.locale << " " << c.systemVersion;
    }
}

TEST_F(ConfigStartUp, FirstActivationTakesTheNetworkStateOnceAndStoresItForTheNextLaunch) {
    qputenv("PARLUNE_NETWORK", "cellular");
    config.checkPrivacyPermissionsAndLoadAdvertiseIfReady();
    EXPECT_TRUE(config.internetConnected());
    EXPECT_EQ(config.currentNetworkStatus(), 2);
    EXPECT_TRUE(config.internetReachability());
    EXPECT_EQ(storedOnDisk(kKeyCanRequestAdsByNetwork), QVariant(true));

    qputenv("PARLUNE_NETWORK", "offline");
    config.checkPrivacyPermissionsAndLoadAdvertiseIfReady();
    EXPECT_TRUE(config.internetConnected()) << "later activations read nothing again";
    EXPECT_EQ(storedOnDisk(kKeyCanRequestAdsByNetwork), QVariant(true));
}

TEST_F(ConfigStartUp, OfflineAtFirstActivationLeavesTheStateAndStoresNo) {
    qputenv("PARLUNE_NETWORK", "offline");
    config.setInternetConnected(true);
    config.checkPrivacyPermissionsAndLoadAdvertiseIfReady();
    EXPECT_TRUE(config.internetConnected());
    EXPECT_EQ(config.currentNetworkStatus(), 0);
    EXPECT_EQ(storedOnDisk(kKeyCanRequestAdsByNetwork), QVariant(false));
}

TEST_F(ConfigStartUp, RatingSettingsTakeTheStoreIdentifierWhenThereIsOne) {
    config.initParluneInfoForRate();
    EXPECT_EQ(Plaudo::sharedInstance().appStoreID(), 0u);
    config.setLiteVersionAppId("6450000001");
    config.initParluneInfoForRate();
    EXPECT_EQ(Plaudo::sharedInstance().appStoreID(), 6450000001u);
}
