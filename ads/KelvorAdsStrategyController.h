#pragma once

// The ads strategy: the one object through which the rest of the system asks for ads. This
// base serves none.
class KelvorAdsStrategyController {
public:
    virtual ~KelvorAdsStrategyController();
};
