#pragma once

#include "ads/KelvorAdsStrategyController.h"

#include <QtGlobal>

#include <memory>

// Makes the strategy object for a strategy type.
class KelvorAdsStrategyContext {
public:
    KelvorAdsStrategyContext() = delete;

    // A new strategy, owned by the caller.
    static std::shared_ptr<KelvorAdsStrategyController> adsStrategyControllerForType(qint64 type);
};
