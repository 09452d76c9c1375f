#pragma once

#include "AdsTestSupport.h"
#include "ads/KelvorAdvertiseController.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/SimulatedAdBehaviour.h"
#include "platform/services/SimulatedAdClient.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <ostream>

namespace platform {
// Names the network in test messages.
inline void PrintTo(AdNetwork network, std::ostream* out) {
    *out << SimulatedAdBehaviour::networkName(network).toStdString();
}
} // namespace platform

// The outcome of one ad load as its completion saw it.
struct LoadOutcome {
    int calls = 0;
    bool success = false;
    std::optional<platform::Error> error;
};

// Runs each test against fresh network controllers over the simulated ad networks (every ad
// filled after 1 s unless the test scripts otherwise), online, with ads enabled and a shown
// phone window whose root screen presents the ads. Notifications of the controllers are noted
// in `posted`.
class AdNetworkTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        resetNetworks();
        savedAdsCheck = config().shouldShowAdvertiseParluneCheckBlock();
        config().setShouldShowAdvertiseParluneCheckBlock(nullptr);
        config().setInternetConnected(true);
        config().setShouldShowAppOpenAd(true);
        // The configuration hears the controllers' notifications too; its reactions go to a
        // strategy that serves nothing, so that only the controllers under test act.
        config().setAdsStrategyController(std::make_shared<KelvorAdsStrategyController>());
        // Every ads test wants the identifiers; they stay set.
        config().setAdmobBannerAdID("admob-banner");
        config().setAdmobInterstitialAdID("admob-interstitial");
        config().setAdmobAppOpenAdID("admob-app-open");
        config().setTencentAdSDKAppId("tencent-app");
        config().setTencentBannerAdID("tencent-banner");
        config().setTencentInterstitialAdID("tencent-interstitial");
        config().setTencentAppOpenAdID("tencent-app-open");
        config().setBytedanceBUSDKAppId("bytedance-app");
        config().setBytedanceBannerAdID("bytedance-banner");
        config().setBytedanceInterstitialAdID("bytedance-interstitial");
        config().setBytedanceLandscapeInterstitialAdID("bytedance-landscape-interstitial");
        config().setBytedanceAppOpenAdID("bytedance-app-open");
        config().setBytedanceLandscapeAppOpenAdID("bytedance-landscape-app-open");
        window = std::make_unique<platform::Window>();
        window->makeKeyAndVisible();
        window->setRootViewController(root);
        for (const char* name :
             {kNotificationAdvertiseInterstitialDidDismiss, kNotificationAppOpenAdsDidDismiss,
              kGoogleInterstitialWillDismissNotification,
              kNotificationAdvertisingModuleErrorDetected})
            platform::NotificationCenter::defaultCenter().addObserver(
                this, name, [this](const platform::Notification& n) { posted << n.name; });
    }
    void TearDown() override {
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        KelvorAdvertiseController::resetSharedInstances();
        window.reset();
        config().setShouldShowAdvertiseParluneCheckBlock(savedAdsCheck);
        config().setInternetConnected(false);
        config().setAdsStrategyController(nullptr);
        platform::SimulatedAdBehaviour::reset();
        platform::Environment::setDeviceIdiom(platform::Environment::DeviceIdiom::Phone);
        AdsTest::TearDown();
    }

    void advance(double seconds) { clock->advance(seconds); }

    // Fresh controllers over networks that fill every ad after 1 s, as in a new process.
    void resetNetworks() {
        using platform::AdNetwork;
        KelvorAdvertiseController::resetSharedInstances();
        for (AdNetwork network : {AdNetwork::Admob, AdNetwork::Tencent, AdNetwork::Bytedance}) {
            platform::SimulatedAdBehaviour::setForNetwork(network, {});
            platform::SimulatedAdClient::shared(network).reset();
        }
        posted.clear();
    }

    static void script(platform::AdNetwork network, platform::AdKind kind,
                       const platform::AdKindBehaviour& behaviour) {
        platform::AdNetworkBehaviour all = platform::SimulatedAdBehaviour::forNetwork(network);
        all.kind(kind) = behaviour;
        platform::SimulatedAdBehaviour::setForNetwork(network, all);
    }
    static void noFill(platform::AdNetwork network, platform::AdKind kind) {
        script(network, kind, {.fill = false});
    }
    static void disableAds() {
        config().setShouldShowAdvertiseParluneCheckBlock([] { return false; });
    }

    // The controller of the network with its client started.
    std::shared_ptr<KelvorAdvertiseController> started(platform::AdNetwork network) {
        const auto controller = controllerOf(network);
        controller->initConfigureInfo();
        advance(platform::SimulatedAdBehaviour::forNetwork(network).startDelay);
        EXPECT_TRUE(controller->isConfigureSetDone());
        return controller;
    }
    static std::shared_ptr<KelvorAdvertiseController> controllerOf(platform::AdNetwork network) {
        switch (network) {
        case platform::AdNetwork::Admob:
            return KelvorAdvertiseController::shareAdmobInstance();
        case platform::AdNetwork::Tencent:
            return KelvorAdvertiseController::shareTencentInstance();
        case platform::AdNetwork::Bytedance:
            break;
        }
        return KelvorAdvertiseController::shareBytedanceInstance();
    }

    // A completion that notes its outcome.
    static AdLoadCompletion noteInto(LoadOutcome& outcome) {
        return [&outcome](bool success, const std::optional<platform::Error>& error) {
            ++outcome.calls;
            outcome.success = success;
            outcome.error = error;
        };
    }

    // The screen on top of the window: the ad's page while one is presented.
    std::shared_ptr<platform::ViewController> topScreen() const {
        std::shared_ptr<platform::ViewController> top = root;
        while (top->presentedViewController())
            top = top->presentedViewController();
        return top;
    }

    std::shared_ptr<platform::ViewController> root = std::make_shared<platform::ViewController>();
    std::unique_ptr<platform::Window> window;
    QStringList posted;

private:
    KelvorQVSettingsAppConfig::DecisionBlock savedAdsCheck;
};
