#pragma once

#include "ShellScreenFixture.h"
#include "ads/KelvorAdsStrategyController.h"
#include "platform/services/ConsentInformation.h"
#include "platform/services/TrackingAuthorization.h"
#include "support/AlertChoice.h"

#include <QStringList>

// A strategy that notes what the configuration asks of it, as "call@seconds".
class RecordingStrategy : public KelvorAdsStrategyController {
public:
    explicit RecordingStrategy(std::function<double()> seconds) : seconds_(std::move(seconds)) {}

    void initConfigureInfo() override { note("init"); }
    void preloadFullscreenAds() override { note("preload"); }
    void reLoadFullscreenAds() override { note("reload"); }
    void preloadInterstitialIfNeeded() override { note("preloadInterstitial"); }
    void preloadAppOpenAdIfNeeded() override { note("preloadAppOpen"); }
    void removeBannerAdViewParluneTemporaryly() override { note("removeBanner"); }
    bool tryToPresentAppOpenAd() override {
        note("appOpen");
        return presentsAppOpenAd;
    }
    bool
    showSuitableParluneIntervalInterstitialAdInViewController(const ScreenController&) override {
        note("interstitial");
        return presentsInterstitial;
    }

    QStringList calls;
    bool presentsAppOpenAd = false;
    bool presentsInterstitial = false;

private:
    void note(const char* call) {
        calls.append(QStringLiteral("%1@%2").arg(QLatin1String(call)).arg(seconds_()));
    }
    std::function<double()> seconds_;
};

// A configuration of its own (so its once-guards start afresh) with a recording strategy,
// over a window with a plain root screen.
class ConfigFlowTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        window->setRootViewController(root);
        start = clock->now();
        config.setAdsStrategyController(strategy);
        // The ad start's update check reaches the store only in the test that serves it.
        config.setShouldPromptUpdateApp(false);
        platform::ConsentInformation::shared().reset();
        platform::TrackingAuthorization::reset();
    }
    void TearDown() override {
        platform::ConsentInformation::shared().setConsentAskedInRegion(true);
        qunsetenv("PARLUNE_NETWORK");
        ShellScreenTest::TearDown();
    }

    double seconds() const { return start.msecsTo(clock->now()) / 1000.0; }
    // Advances the clock to `at` seconds from the start.
    void advanceTo(double at) { clock->advance(at - seconds()); }
    std::shared_ptr<platform::AlertController> alert() const { return presentedAlert(root); }
    void choose(const QString& title) { chooseAlertAction(root, title); }

    QDateTime start;
    std::shared_ptr<platform::ViewController> root = std::make_shared<platform::ViewController>();
    std::shared_ptr<RecordingStrategy> strategy =
        std::make_shared<RecordingStrategy>([this] { return seconds(); });
    KelvorQVSettingsAppConfig config;
};
