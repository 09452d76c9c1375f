/*
 * Checks the settings object one behaviour at a time, without running the launch sequence. Most
 * tests walk a table of inputs and expected answers, steering the outcome through the shared
 * rating object, the defaults store, the simulated clock or the environment setters. Where
 * persistence matters, the value held in memory is compared with what has reached the disk, since
 * some calls write through and others do not.
 */
#include "shell/KelvorQVSettingsAppConfig.h"

#include "ShellFixture.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/Plaudo.h"
#include "support/OpenedUrls.h"
#include "support/QtPrinters.h"

#include <QTimeZone>

#include <limits>

namespace {

using Config = KelvorQVSettingsAppConfig;

// The rating object is a singleton, so it is replaced by a default-built one both before and after
// a test. A test then neither inherits counts, versions or dates nor passes them on.
class ConfigTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Plaudo::sharedInstance() = Plaudo();
    }
    void TearDown() override {
        Plaudo::sharedInstance() = Plaudo();
        ShellTest::TearDown();
    }

    Plaudo& plaudo() { return Plaudo::sharedInstance(); }

    Config config;
};

TEST_F(ConfigTest, StartsWithItsDocumentedValues) {
    // All values are read while the table is built, from a config nothing has touched yet.
    // QVariant lets numbers and flags share one table, and the two members that are objects are
    // reduced to whether they are set.
    const struct {
        const char* name;
        QVariant value;
        QVariant expected;
    } cases[] = {
        {"eventsCountForParlunePromptRate", config.eventsCountForParlunePromptRate(), 17},
        {"viewAppearCountForShowParluneFullScreenAd",
         config.viewAppearCountForShowParluneFullScreenAd(), 5},
        {"timeIntervalParluneBetweenTheInterstitials",
         config.timeIntervalParluneBetweenTheInterstitials(), 45},
        {"timeIntervalParluneBetweenTheOpenAd", config.timeIntervalParluneBetweenTheOpenAd(), 20},
        {"currentNetworkStatus", config.currentNetworkStatus(), 0},
        {"appOpenAdOrientation", config.appOpenAdOrientation(), 0},
        {"tencentInterstitialAdDisplayType", config.tencentInterstitialAdDisplayType(), 0},
        {"strategyType", config.strategyType(), 0},
        {"shouldParluneInterstitialAdFromBackground",
         config.shouldParluneInterstitialAdFromBackground(), false},
        {"shouldShowAppOpenAd", config.shouldShowAppOpenAd(), true},
        {"shouldReloadNewBannerViewWhenViewTransition",
         config.shouldReloadNewBannerViewWhenViewTransition(), true},
        {"shouldUseAnchoredAdaptiveBannerAd", config.shouldUseAnchoredAdaptiveBannerAd(), true},
        {"shouldPromptUpdateApp", config.shouldPromptUpdateApp(), true},
        {"hasAppEnterBackground", config.hasAppEnterBackground(), false},
        {"internetConnected", config.internetConnected(), false},
        {"shouldShowMoreAd", config.shouldShowMoreAd(), false},
        {"enableADLibraryAudioSessionSetting", config.enableADLibraryAudioSessionSetting(), false},
        {"internetReachability", bool(config.internetReachability()), false},
        {"showMoreAdDate", config.showMoreAdDate().isValid(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;

    const QString texts[] = {config.liteVersionAppId(),
                             config.fadebackParluneEmail(),
                             config.fadebackParluneAppName(),
                             config.artistId(),
                             config.admobBannerAdID(),
                             config.admobInterstitialAdID(),
                             config.admobAppOpenAdID(),
                             config.tencentAdSDKAppId(),
                             config.tencentBannerAdID(),
                             config.tencentInterstitialAdID(),
                             config.tencentAppOpenAdID(),
                             config.bytedanceBUSDKAppId(),
                             config.bytedanceBannerAdID(),
                             config.bytedanceInterstitialAdID(),
                             config.bytedanceAppOpenAdID(),
                             config.bytedanceLandscapeInterstitialAdID(),
                             config.bytedanceLandscapeAppOpenAdID()};
    // isNull is stricter than isEmpty: a text initialised to "" would fail, so an identifier that
    // was never given stays distinguishable from one given as empty.
    for (const QString& text : texts)
        EXPECT_TRUE(text.isNull());
    const QStringList lists[] = {config.admobAdKeyWords(),
                                 config.admobBannerAdIDs(),
                                 config.admobInterstitialAdIDs(),
                                 config.tencentBannerAdIDs(),
                                 config.tencentInterstitialAdIDs(),
                                 config.bytedanceBannerAdIDs(),
                                 config.bytedanceInterstitialAdIDs(),
                                 config.bytedanceLandscapeInterstitialAdIDs()};
    for (const QStringList& list : lists)
        EXPECT_TRUE(list.isEmpty());

    // Comparing addresses shows that both calls hand out the same object and not two equal copies.
    EXPECT_EQ(&Config::shareInstance(), &Config::shareInstance());
}

TEST_F(ConfigTest, MakesItsFormatterAndStrategyOnFirstReadAndKeepsThem) {
    const auto formatter = config.ratePeriodFormatter();
    ASSERT_TRUE(formatter);
    EXPECT_EQ(formatter->dateFormat(), "yyyy-MM-dd");
    // The same pointer on a second read means the first formatter was kept, so a change made to it
    // by one caller is seen by the next.
    EXPECT_EQ(config.ratePeriodFormatter(), formatter);

    const auto strategy = config.adsStrategyController();
    ASSERT_TRUE(strategy);
    EXPECT_EQ(config.adsStrategyController(), strategy);
    config.setStrategyType(5);
    EXPECT_EQ(config.adsStrategyController(), strategy) << "only a replacement changes it";
    const auto replacement = std::make_shared<KelvorAdsStrategyController>();
    config.setAdsStrategyController(replacement);
    EXPECT_EQ(config.adsStrategyController(), replacement);
}

TEST_F(ConfigTest, MissingDecisionBlocksMeanYesAndAVetoStaysWithItsOwnDecision) {
    using Getter = Config::DecisionBlock (Config::*)() const;
    using Setter = void (Config::*)(Config::DecisionBlock);
    // Pointers to the getters and setters let one table put six blocks through the same checks; a
    // new block joins by adding a row.
    const struct {
        const char* name;
        Getter get;
        Setter set;
    } blocks[] = {
        {"showFullAdBlock", &Config::showFullAdBlock, &Config::setShowFullAdBlock},
        {"shouldShowBannerAdBlock", &Config::shouldShowBannerAdBlock,
         &Config::setShouldShowBannerAdBlock},
        {"shouldShowInterstitialAdBlock", &Config::shouldShowInterstitialAdBlock,
         &Config::setShouldShowInterstitialAdBlock},
        {"shouldLoadInterstitialAdBlock", &Config::shouldLoadInterstitialAdBlock,
         &Config::setShouldLoadInterstitialAdBlock},
        {"shouldShowAppOpenAdBlock", &Config::shouldShowAppOpenAdBlock,
         &Config::setShouldShowAppOpenAdBlock},
        {"shouldShowAdvertiseParluneCheckBlock", &Config::shouldShowAdvertiseParluneCheckBlock,
         &Config::setShouldShowAdvertiseParluneCheckBlock},
    };
    for (const auto& b : blocks) {
        // An unset block tests as false, yet decisionAllows turns it into a yes. Callers therefore
        // go through decisionAllows and do not call a block that may be empty.
        EXPECT_FALSE((config.*b.get)()) << b.name;
        EXPECT_TRUE(Config::decisionAllows((config.*b.get)())) << b.name;
    }
    EXPECT_TRUE(config.shouldShowParluneAdvertise());

    // Each block vetoes in turn on a fresh config and all six are then asked. Of the 36 answers
    // only the 6 from the vetoing blocks may be no, which would expose a setter that stores into
    // another block's place.
    for (const auto& vetoed : blocks) {
        Config fresh;
        (fresh.*vetoed.set)([] { return false; });
        // Comparing the name pointers is enough, because they are equal only when both loops stand
        // on the same row.
        for (const auto& b : blocks)
            EXPECT_EQ(Config::decisionAllows((fresh.*b.get)()), b.name != vetoed.name)
                << b.name << " with " << vetoed.name << " vetoing";
        // Only the advertise check block decides this answer; a veto on banners, interstitials or
        // open ads leaves it at yes. QByteArray makes the comparison one of text, not of
        // addresses.
        EXPECT_EQ(fresh.shouldShowParluneAdvertise(),
                  QByteArray(vetoed.name) != "shouldShowAdvertiseParluneCheckBlock");
    }

    int calls = 0;
    // The count makes the first call a yes (1 % 2 is 1) and the second a no (2 % 2 is 0), so a
    // remembered answer would show.
    config.setShouldShowAdvertiseParluneCheckBlock([&] { return ++calls % 2 == 1; });
    EXPECT_TRUE(config.shouldShowParluneAdvertise());
    EXPECT_FALSE(config.shouldShowParluneAdvertise()) << "the block is asked every time";
}

TEST_F(ConfigTest, ProbabilityFollowsNumeratorOverDenominator) {
    quint32 next = 0;
    // The source reads next by reference, so assigning next fixes the following draw.
    config.setRandomSource([&] { return next; });
    // The rows fit one rule: yes when the draw modulo the denominator is less than the numerator.
    // For 2/3 a draw of 2 gives 2 < 2, a no; for 3/3 it gives 2 < 3, a yes. A numerator of 0 or
    // less thus never wins, and one at or above the denominator always does.
    const struct {
        qint64 numerator;
        qint64 denominator;
        quint32 random;
        bool expected;
    } cases[] = {
        {1, 0, 0xFFFFFFFF, true}, // a denominator below 2 counts as 1
        {1, 1, 12345, true},
        {1, -7, 5, true},
        {0, 1, 0, false},
        {-1, 3, 0, false},
        {1, 3, 0, true},
        {1, 3, 1, false},
        {1, 3, 2, false},
        {1, 3, 3, true},
        {1, 3, 0xFFFFFFFF, true}, // 4294967295 % 3 == 0
        {2, 3, 2, false},
        {3, 3, 2, true},
        {4, 3, 2, true},
        {1, std::numeric_limits<qint64>::max(), 0, true},
        {1, std::numeric_limits<qint64>::max(), 1, false},
    };
    // The last two rows use the largest qint64 as denominator. Cut to 32 signed bits it would be
    // -1, count as 1 and turn the final no into a yes, so the arithmetic has to stay in 64 bits.
    for (const auto& c : cases) {
        next = c.random;
        EXPECT_EQ(config.getParluneProbabilityRatioForFenZi(c.numerator, c.denominator), c.expected)
            << c.numerator << "/" << c.denominator << " drawing " << c.random;
    }

    // Over a whole sweep of draws one in three answers yes.
    int yes = 0;
    // next is both the loop variable and the draw, so the sweep covers 0 to 2999. The remainder by
    // 3 is 0 for 0, 3, up to 2997, which makes 1000 values.
    for (next = 0; next < 3000; ++next)
        yes += config.getParluneProbabilityRatioForFenZi(1, 3);
    EXPECT_EQ(yes, 1000);

    // An empty source brings back the system's own random draw. At one in two, 300 equal answers
    // in a row are practically impossible, so the loose bounds hold without exact counts.
    config.setRandomSource({});
    int systemYes = 0;
    for (int i = 0; i < 300; ++i)
        systemYes += config.getParluneProbabilityRatioForFenZi(1, 2);
    EXPECT_GT(systemYes, 0);
    EXPECT_LT(systemYes, 300);
}

TEST_F(ConfigTest, AppearanceCountGoesDownWithoutWritingAndIsClearedWithAWrite) {
    config.decreaseViewAppearCountForShowFullscreenAd();
    EXPECT_EQ(defaults().integer(kKeyViewAppearForFullAds), -1) << "an absent count is 0";
    // Nothing valid on disk means the lowered count lives in memory only, unlike the clearing
    // below, which writes at once.
    EXPECT_FALSE(storedOnDisk(kKeyViewAppearForFullAds).isValid());

    // At the smallest 64-bit value another step down would overflow, so the count has to stay
    // where it is.
    defaults().setInteger(kKeyViewAppearForFullAds, std::numeric_limits<qint64>::min());
    config.decreaseViewAppearCountForShowFullscreenAd();
    EXPECT_EQ(defaults().integer(kKeyViewAppearForFullAds), std::numeric_limits<qint64>::min());

    config.clearViewAppearCountForShowFullscreenAd();
    EXPECT_EQ(storedOnDisk(kKeyViewAppearForFullAds), QVariant(qint64(0)));

    // Both counts start above zero to show that one call clears the two of them: the appearance
    // count in the defaults, written to disk, and the event count in the rating object.
    defaults().setInteger(kKeyViewAppearForFullAds, 7);
    plaudo().setEventCount(4);
    config.clearRecordingCounts();
    EXPECT_EQ(storedOnDisk(kKeyViewAppearForFullAds), QVariant(qint64(0)));
    EXPECT_EQ(plaudo().eventCount(), 0u);
}

TEST_F(ConfigTest, StoredFlagsAreWrittenAndAnnounced) {
    using Getter = bool (Config::*)() const;
    using Setter = void (Config::*)(bool);
    const struct {
        const char* key;
        const char* notification;
        Getter get;
        Setter set;
    } flags[] = {
        {kKeyUserUpgradedFromOldVersion, kNotificationUpgradeFromOldVersionStateChanged,
         &Config::isUpgradeFromOldVersion, &Config::setUpgradeFromOldVersion},
        {kKeyVersionUserLangTime, kNotificationVersionUserLangTimeDidChange,
         &Config::isVersionUserLongTime, &Config::setVersionUserLongTime},
    };
    for (const auto& f : flags) {
        int posts = 0;
        bool storedWhenPosted = false;
        platform::NotificationCenter::defaultCenter().addObserver(
            this, f.notification, [&](const platform::Notification&) {
                ++posts;
                // The disk is read inside the handler because an observer may react by reading the
                // stored flag again. A setter that announced before writing would leave this
                // false.
                storedWhenPosted = storedOnDisk(f.key).toBool();
            });
        EXPECT_FALSE((config.*f.get)()) << f.key;
        (config.*f.set)(true);
        EXPECT_TRUE((config.*f.get)()) << f.key;
        EXPECT_EQ(posts, 1) << f.key;
        EXPECT_TRUE(storedWhenPosted) << f.key;
        (config.*f.set)(false);
        EXPECT_FALSE((config.*f.get)()) << f.key;
        // Turning a flag off stores an explicit false and does not remove the entry.
        EXPECT_EQ(storedOnDisk(f.key), QVariant(false)) << f.key;
        // The handler refers to variables of this loop pass, so it has to go before they do.
        platform::NotificationCenter::defaultCenter().removeObserver(this);
    }

    EXPECT_FALSE(config.canRequestAdsForColdStartOpenAd()) << "nothing stored yet";
    // The cold start answer comes from the stored value and not from the live connection, which
    // this config still reports as absent.
    defaults().setBool(kKeyCanRequestAdsByNetwork, true);
    EXPECT_TRUE(config.canRequestAdsForColdStartOpenAd());
}

TEST_F(ConfigTest, DaysOfUseAreWholeDaysSinceTheFirstUse) {
    // Without a recorded first use the app counts as being used for the first time, with zero
    // days. Setting a date ends that state, as checked after the loop.
    EXPECT_TRUE(config.isFirstUseApp());
    EXPECT_EQ(config.appShiyKaiqiDeTianShu(), 0u) << "no first use known yet";
    const QDateTime now = clock->now();
    // Part days are cut off: 2 * 86400 + 43200 seconds are two and a half days and give 2.
    // Negative entries place the first use in the future, as after a clock change. The result is
    // unsigned, so -5 days must become 0 and not wrap to a huge number.
    const struct {
        qint64 secondsAgo;
        quint64 days;
    } cases[] = {
        {0, 0}, {86399, 0}, {86400, 1}, {2 * 86400 + 43200, 2}, {-3600, 0}, {-5 * 86400, 0},
    };
    for (const auto& c : cases) {
        plaudo().setFirstUsed(now.addSecs(-c.secondsAgo));
        EXPECT_EQ(config.appShiyKaiqiDeTianShu(), c.days) << c.secondsAgo;
    }
    EXPECT_FALSE(config.isFirstUseApp());

    plaudo().setFirstUsed(now);
    clock->advance(86400);
    EXPECT_EQ(config.appShiyKaiqiDeTianShu(), 1u) << "measured on the scheduler's clock";
}

TEST_F(ConfigTest, RatingDoorForwardsToTheRatingComponent) {
    plaudo().setApplicationVersion("2.1");
    // This is the largest unsigned 64-bit number; passing it through a signed type on the way to
    // text would print -1.
    plaudo().setAppStoreID(18446744073709551615u);
    plaudo().setUsesCount(6);
    plaudo().setAppStoreTrackName("Parlune Calculator");
    plaudo().setApplicationName("Parlune");
    EXPECT_EQ(config.currentAppID(), "18446744073709551615");
    EXPECT_EQ(config.appShiyKaiqiDeCishu(), 6u);
    EXPECT_EQ(config.appStoreTrackName(), "Parlune Calculator");
    EXPECT_EQ(config.applicationName(), "Parlune");
    EXPECT_FALSE(config.shouldPromptForRatingIgnoreEvent()) << "no first use known yet";
    // The event threshold is set before the call that hands the launch settings to the rating
    // object. With a threshold of 1 and no events logged, the variant that ignores events says yes
    // while the plain one still says no.
    config.setEventsCountForParlunePromptRate(1);
    config.initParluneInfoForRate();
    plaudo().setFirstUsed(clock->now());
    EXPECT_TRUE(config.shouldPromptForRatingIgnoreEvent()) << "the launch settings allow it";
    EXPECT_FALSE(plaudo().shouldPromptForRating()) << "until an event is logged";

    config.increaseParlunePlaudoEvent(false);
    config.increaseParlunePlaudoEvent(false);
    EXPECT_EQ(plaudo().eventCount(), 2u);
    config.clearPlaudoEvent();
    EXPECT_EQ(plaudo().eventCount(), 0u);

    // Moving 30 s away from the first use lets the later check tell the rating date apart from the
    // first-use date.
    clock->advance(30);
    OpenedUrls opened;
    config.openParluneRatingsPageInAppStore();
    EXPECT_EQ(opened.urls.size(), 1);
    EXPECT_TRUE(config.isThisParluneVersionRated());
    EXPECT_TRUE(config.isParluneAnyVersionRated());
    EXPECT_EQ(plaudo().goToRateDate(), clock->now());
    // A rating belongs to the version it was given in. Going from 2.1 to 2.2 loses the answer for
    // this version but keeps the one for any version.
    plaudo().setApplicationVersion("2.2");
    EXPECT_FALSE(config.isThisParluneVersionRated());
    EXPECT_TRUE(config.isParluneAnyVersionRated());
    // Withdrawing the rated state under 2.2 also clears the answer for any version, although the
    // rating was given under 2.1.
    config.setRatedStateForThisVersion(false);
    EXPECT_FALSE(config.isParluneAnyVersionRated());

    config.increaseParlunePlaudoEvent(false);
    // The flag is raised by hand so that the next call can be seen to clear it together with the
    // event count.
    plaudo().setDeclinedThisVersion(true);
    config.PlaudoUserDidDeclineToRateApp();
    EXPECT_EQ(plaudo().eventCount(), 0u);
    EXPECT_FALSE(plaudo().declinedThisVersion());
}

TEST_F(ConfigTest, VersionIsLiveOnceTheStoreHoldsItOrANewerOne) {
    // Versions compare as numbers, part by part: 1.10 is newer than 1.9 because 10 > 9, although
    // text order says the opposite. 1.0.1 is newer than 1.0, so the store is still behind there.
    // An empty or unreadable store version counts as not live.
    const struct {
        const char* installed;
        const char* latest;
        bool live;
    } cases[] = {
        {"1.0.0", "", false},        {"1.0.0", "1.0.0", true}, {"1.9", "1.10", true},
        {"1.10", "1.9", false},      {"1.0.1", "1.0", false},  {"2.0", "10.0", true},
        {"1.0.0", "garbage", false},
    };
    for (const auto& c : cases) {
        // A yes is remembered under this key, so it is removed and the removal written out before
        // each row. Otherwise the second row, 1.0.0 against itself, would make all later rows
        // live.
        defaults().remove(kKeyDangQianShiFouYunXingZhong);
        defaults().synchronize();
        plaudo().setApplicationVersion(c.installed);
        plaudo().setLatestVersion(c.latest);
        EXPECT_EQ(config.isDangQianBanBenShiFouZaiXian(), c.live)
            << c.installed << " against " << c.latest;
        // A missing entry also reads as false, so rows that are not live pass whether nothing or
        // an explicit false was stored.
        EXPECT_EQ(storedOnDisk(kKeyDangQianShiFouYunXingZhong).toBool(), c.live);
    }
    // The last row left 1.0.0 installed, so an equal store version now stores the yes that has to
    // survive the empty version set next.
    plaudo().setLatestVersion("1.0.0");
    EXPECT_TRUE(config.isDangQianBanBenShiFouZaiXian());
    plaudo().setLatestVersion({});
    EXPECT_TRUE(config.isDangQianBanBenShiFouZaiXian()) << "once live, always live";
}

TEST_F(ConfigTest, ChineseIsAnyFirstPreferredLanguageWithZh) {
    // Only the first language counts, so zh-CN in second place gives no. Region and separator make
    // no difference, as zh-HK and zh_TW show. An empty list has no first entry and must give no
    // without being indexed.
    const struct {
        QStringList languages;
        bool chinese;
    } cases[] = {
        {{"zh-Hans-CN"}, true},      {{"zh-HK"}, true},  {{"zh_TW"}, true}, {{"zh"}, true},
        {{"en-US", "zh-CN"}, false}, {{"ja-JP"}, false}, {{}, false},
    };
    for (const auto& c : cases) {
        platform::Environment::setPreferredLanguages(c.languages);
        EXPECT_EQ(config.isZaiTianChaoDaluShiyChaoz(), c.chinese)
            << qPrintable(c.languages.join(","));
    }
}

TEST_F(ConfigTest, MoreAdsBeginAfterTheGivenDay) {
    // The zone is pinned because a day without a zone is read as midnight in the current one;
    // elsewhere the expected instants would shift by the offset.
    platform::Environment::setTimeZone(QTimeZone::utc());
    // Noon lies between the two days tested: midnight of 1 May is 12 hours past, midnight of 2 May
    // 12 hours ahead.
    clock->setNow(QDateTime(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc()));
    EXPECT_FALSE(config.isDateAfterShowMoreParluneFunc()) << "no date yet";
    config.setDisplayMoreAdParluneBeginDate("2024-05-01");
    EXPECT_EQ(config.showMoreAdDate(), QDateTime(QDate(2024, 5, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_TRUE(config.isDateAfterShowMoreParluneFunc());
    config.setDisplayMoreAdParluneBeginDate("2024-05-02");
    EXPECT_FALSE(config.isDateAfterShowMoreParluneFunc());
    // A text in another layout does not leave the earlier date in place but replaces it with an
    // invalid one, and an invalid date counts as not yet begun.
    config.setDisplayMoreAdParluneBeginDate("2024/05/01");
    EXPECT_FALSE(config.showMoreAdDate().isValid());
    EXPECT_FALSE(config.isDateAfterShowMoreParluneFunc());
}

} // namespace
