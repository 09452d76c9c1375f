#include "ads/KelvorAdsStrategyContext.h"

std::shared_ptr<KelvorAdsStrategyController>
KelvorAdsStrategyContext::adsStrategyControllerForType(qint64) {
    return std::make_shared<KelvorAdsStrategyController>();
}
