/*
 * Checks three static services of the strategy context: building a strategy from a type number,
 * choosing the network for the first banner, and suggesting another strategy when networks fail.
 * The banner choice depends on a last choice that outlives a single call, so the base fixture
 * clears it around each test and the random draws are scripted. The fallback tests write failure
 * and success counters into the shared Tencent and Bytedance controllers, ask for a suggestion,
 * and restore the counters in teardown.
 */
#include "ads/KelvorAdsStrategyContext.h"

#include "ads/KelvorAdsStrategyInTurnAdmobBytedanceAdController.h"
#include "ads/KelvorAdsStrategyInTurnAdmobTencentAdController.h"
#include "ads/KelvorAdsStrategyInTurnAdmobTxBdController.h"
#include "ads/KelvorAdsStrategyPureAdmobController.h"
#include "ads/KelvorAdsStrategyPureBytedanceController.h"
#include "ads/KelvorAdsStrategyPureTencentController.h"

#include "AdsTestSupport.h"
#include "ads/KelvorAdvertiseController.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

class StrategyContext : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The last choice is static state, so without this reset a test would start from whatever
        // network the previous one ended on.
        KelvorAdsStrategyContext::setLastInitBannerAdsType(AdNetworkTypeNone);
    }
    void TearDown() override {
        KelvorAdsStrategyContext::setLastInitBannerAdsType(AdNetworkTypeNone);
        AdsTest::TearDown();
    }
};

// A class derived from T passes too, and a null strategy gives false.
template <typename T> bool isA(const std::shared_ptr<KelvorAdsStrategyController>& strategy) {
    return dynamic_cast<T*>(strategy.get()) != nullptr;
}

// Types outside 0 to 5, here -1 and 6, fall back to the pure Admob strategy instead of giving
// null.
TEST_F(StrategyContext, EveryTypeGivesAFreshStrategyOfItsClass) {
    using Check = bool (*)(const std::shared_ptr<KelvorAdsStrategyController>&);
    const std::vector<std::pair<AdsStrategyType, Check>> cases = {
        {-1, &isA<KelvorAdsStrategyPureAdmobController>},
        {0, &isA<KelvorAdsStrategyPureAdmobController>},
        {1, &isA<KelvorAdsStrategyPureTencentController>},
        {2, &isA<KelvorAdsStrategyPureBytedanceController>},
        {3, &isA<KelvorAdsStrategyInTurnAdmobTencentAdController>},
        {4, &isA<KelvorAdsStrategyInTurnAdmobBytedanceAdController>},
        {5, &isA<KelvorAdsStrategyInTurnAdmobTxBdController>},
        {6, &isA<KelvorAdsStrategyPureAdmobController>},
    };
    for (const auto& [type, isOfItsClass] : cases) {
        const auto first = KelvorAdsStrategyContext::adsStrategyControllerForType(type);
        // Both results stay alive during the comparison. If the first were released early, the
        // second could reuse its address and look like the same object.
        const auto second = KelvorAdsStrategyContext::adsStrategyControllerForType(type);
        ASSERT_NE(first, nullptr) << type;
        EXPECT_NE(first, second) << type;
        EXPECT_TRUE(isOfItsClass(first)) << type;
    }
}

struct FirstBannerCase {
    // A plain function pointer is enough because the choosers are static, so one table can drive
    // all three rotations.
    AdNetworkType (*choose)();
    const char* rotation;
    AdNetworkType last;
    std::optional<quint32> draw; // none: no draw may be made
    AdNetworkType expected;
};

// A two-network rotation swaps when the last choice is one of its own pair and draws otherwise.
// After 1 the Tencent rotation gives 2 without a draw; after 0 or 3 it draws, where 7 gives 1 and
// 4 gives 2. The three-network rotation makes no draw: 3 leads to 2, 2 to 1, 1 to 3, and an empty
// last choice starts at 3.
TEST_F(StrategyContext, FirstBannerNetworkAlternatesOrDraws) {
    const auto tencent = &KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobTencentAd;
    const auto bytedance =
        &KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobBytedanceAd;
    const auto three = &KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobTxBdAd;
    const std::vector<FirstBannerCase> cases = {
        {tencent, "Admob+Tencent", 1, std::nullopt, 2},
        {tencent, "Admob+Tencent", 2, std::nullopt, 1},
        {tencent, "Admob+Tencent", 0, 7, 1},
        {tencent, "Admob+Tencent", 0, 4, 2},
        {tencent, "Admob+Tencent", 3, 0xFFFFFFFF, 1},
        {tencent, "Admob+Tencent", 3, 0, 2},
        {bytedance, "Admob+Bytedance", 1, std::nullopt, 3},
        {bytedance, "Admob+Bytedance", 3, std::nullopt, 1},
        {bytedance, "Admob+Bytedance", 0, 9, 1},
        {bytedance, "Admob+Bytedance", 2, 2, 3},
        {three, "three networks", 0, std::nullopt, 3},
        {three, "three networks", 1, std::nullopt, 3},
        {three, "three networks", 2, std::nullopt, 1},
        {three, "three networks", 3, std::nullopt, 2},
    };
    for (const FirstBannerCase& c : cases) {
        KelvorAdsStrategyContext::setLastInitBannerAdsType(c.last);
        scriptRandom(c.draw ? QList<quint32>{*c.draw} : QList<quint32>{});
        SCOPED_TRACE(testing::Message() << c.rotation << " after " << c.last);
        EXPECT_EQ(c.choose(), c.expected);
        // The chooser must store its own result, since the next call alternates from it.
        EXPECT_EQ(KelvorAdsStrategyContext::lastInitBannerAdsType(), c.expected);
    }
}

// Only three draws are scripted for seven choices. The first call uses 2 and gives 2, then the
// Tencent pair alternates. Bytedance's rotation finds 2, which is not in its pair, so it draws 5
// and gives 1, then 3. The three-network rotation continues from that 3 to 2 without a draw.
TEST_F(StrategyContext, RotationsShareTheLastChoice) {
    scriptRandom({2, 5, 1});
    EXPECT_EQ(KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobTencentAd(), 2);
    EXPECT_EQ(KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobTencentAd(), 1);
    EXPECT_EQ(KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobTencentAd(), 2);
    EXPECT_EQ(KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobBytedanceAd(), 1);
    EXPECT_EQ(KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobBytedanceAd(), 3);
    EXPECT_EQ(KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobTxBdAd(), 2);
    // Bytedance's turn left by another rotation is not Tencent's partner: a draw decides.
    KelvorAdsStrategyContext::setLastInitBannerAdsType(3);
    EXPECT_EQ(KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobTencentAd(), 1);
}

// Sets the two judged networks' counters and puts them back afterwards.
class StrategyFallback : public StrategyContext {
protected:
    // Abnormal is two failures in a row with no success; RecoveredOnce has the same two failures
    // plus one success, which is enough to count as healthy again.
    enum Health { Normal, Abnormal, RecoveredOnce };

    // The controllers are shared instances, so counters left changed here would carry over into
    // other tests.
    void TearDown() override {
        set(tencent, saved[0]);
        set(bytedance, saved[1]);
        StrategyContext::TearDown();
    }

    static void set(const std::shared_ptr<KelvorAdvertiseController>& network,
                    std::pair<qint64, qint64> counts) {
        network->setFullAdsContinuousFailedCount(counts.first);
        network->setFullAndBannerAdsSuccessCount(counts.second);
    }
    static void set(const std::shared_ptr<KelvorAdvertiseController>& network, Health health) {
        set(network, health == Normal     ? std::pair<qint64, qint64>{0, 0}
                     : health == Abnormal ? std::pair<qint64, qint64>{2, 0}
                                          : std::pair<qint64, qint64>{2, 1});
    }
    static std::pair<qint64, qint64> counts(const std::shared_ptr<KelvorAdvertiseController>& c) {
        return {c->fullAdsContinuousFailedCount(), c->fullAndBannerAdsSuccessCount()};
    }

    std::shared_ptr<KelvorAdvertiseController> tencent =
        KelvorAdvertiseController::shareTencentInstance();
    std::shared_ptr<KelvorAdvertiseController> bytedance =
        KelvorAdvertiseController::shareBytedanceInstance();
    // Must stay declared after the two controllers: members initialise in declaration order, and
    // this one reads the counters through those pointers.
    std::pair<qint64, qint64> saved[2] = {counts(tencent), counts(bytedance)};
};

// A mixed strategy is judged only by the networks it uses. Type 3 ignores Bytedance and type 4
// ignores Tencent, while type 5 loses just the failing one: with Tencent abnormal it becomes 4,
// with Bytedance abnormal 3, and with both 0.
TEST_F(StrategyFallback, DropsAbnormalNetworksAndKeepsAdmob) {
    struct Case {
        AdsStrategyType current;
        Health tencentHealth;
        Health bytedanceHealth;
        AdsStrategyType suggested;
    };
    const std::vector<Case> cases = {
        {3, Abnormal, Abnormal, 0},
        {3, Abnormal, Normal, 0},
        {3, Normal, Abnormal, 3},
        {3, RecoveredOnce, Normal, 3},
        {4, Abnormal, Abnormal, 0},
        {4, Normal, Abnormal, 0},
        {4, Abnormal, Normal, 4},
        {5, Abnormal, Abnormal, 0},
        {5, Abnormal, Normal, 4},
        {5, Normal, Abnormal, 3},
        {5, Normal, Normal, 5},
        {5, RecoveredOnce, Normal, 5},
        {5, RecoveredOnce, RecoveredOnce, 5},
        // Single networks and unknown types are never changed.
        {0, Abnormal, Abnormal, 0},
        {1, Abnormal, Abnormal, 1},
        {2, Abnormal, Abnormal, 2},
        {6, Abnormal, Abnormal, 6},
        {-1, Abnormal, Abnormal, -1},
    };
    for (const Case& c : cases) {
        set(tencent, c.tencentHealth);
        set(bytedance, c.bytedanceHealth);
        // Health prints as its number in the failure message: 0 Normal, 1 Abnormal, 2
        // RecoveredOnce.
        EXPECT_EQ(KelvorAdsStrategyContext::suggestionAdsStrategyTypeAccordingFailedAndCurrentType(
                      c.current),
                  c.suggested)
            << "type " << c.current << ", Tencent " << c.tencentHealth << ", Bytedance "
            << c.bytedanceHealth;
    }
}

} // namespace
