#include "ads/KelvorAdsStrategyController.h"

KelvorAdsStrategyController::~KelvorAdsStrategyController() = default;
