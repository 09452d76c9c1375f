/*
 * Gives screen tests a visible window on top of the data folder and manual clock of ShellTest.
 * Derived fixtures call this SetUp first, because they place their root controller in the window
 * it creates.
 */
#pragma once

#include "ShellFixture.h"
#include "platform/ui/Window.h"
#include "shell/KelvorQVSettingsAppConfig.h"

#include <memory>

// A shell test with a shown phone window; the configuration's presentation and ad settings the
// screens read are put back afterwards.
class ShellScreenTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        window = std::make_unique<platform::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        KelvorQVSettingsAppConfig& config = KelvorQVSettingsAppConfig::shareInstance();
        config.dismissWaitingView();
        // The configuration is shared between tests. These are fixed values, not ones saved in
        // SetUp, so a setting missing from this list would carry over.
        config.setShouldShowBannerAdBlock({});
        config.setShouldShowAdvertiseParluneCheckBlock({});
        config.setAdsStrategyController(nullptr);
        config.setViewAppearCountForShowParluneFullScreenAd(5);
        config.setShouldUseAnchoredAdaptiveBannerAd(true);
        config.setShouldReloadNewBannerViewWhenViewTransition(true);
        // The window goes before the base class takes down its part.
        window.reset();
        ShellTest::TearDown();
    }

    void advance(double seconds) { clock->advance(seconds); }
    KelvorQVSettingsAppConfig& config() { return KelvorQVSettingsAppConfig::shareInstance(); }

    std::unique_ptr<platform::Window> window;
};
