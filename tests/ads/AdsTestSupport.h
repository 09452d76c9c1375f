#pragma once

#include "ads/KelvorAdsTypes.h"
#include "platform/foundation/ManualClockFixture.h"
#include "shell/KelvorQVSettingsAppConfig.h"

#include <QList>

#include <gtest/gtest.h>

// Runs each test on a manual clock and puts back the configuration values and the random
// source that the ads read.
class AdsTest : public ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        saved = {config().timeIntervalParluneBetweenTheInterstitials(),
                 config().timeIntervalParluneBetweenTheOpenAd(),
                 config().shouldShowInterstitialAdBlock()};
    }
    void TearDown() override {
        config().setTimeIntervalParluneBetweenTheInterstitials(saved.interstitialInterval);
        config().setTimeIntervalParluneBetweenTheOpenAd(saved.openAdInterval);
        config().setShouldShowInterstitialAdBlock(saved.showInterstitialBlock);
        setAdsRandomSource({});
        ManualClockTest::TearDown();
    }

    static KelvorQVSettingsAppConfig& config() {
        return KelvorQVSettingsAppConfig::shareInstance();
    }

    // Answers the draws in order; a draw beyond them fails the test.
    static void scriptRandom(QList<quint32> draws) {
        setAdsRandomSource([draws]() mutable -> quint32 {
            if (draws.isEmpty()) {
                ADD_FAILURE() << "unexpected random draw";
                return 0;
            }
            return draws.takeFirst();
        });
    }

    // Seconds ago on the manual clock (negative: in the future).
    QDateTime secondsAgo(double seconds) {
        return scheduler().now().addMSecs(qint64(-seconds * 1000));
    }

private:
    struct Saved {
        qint64 interstitialInterval = 0;
        qint64 openAdInterval = 0;
        KelvorQVSettingsAppConfig::DecisionBlock showInterstitialBlock;
    } saved;
};
