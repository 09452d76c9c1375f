/*
 * Declares a theme that differs from its base only in what `setupConfigs` fills.
 */
#pragma once

#include "calculator/themes/OXLOCalcTheme.h"

// The "Black" theme.
class OXLOCalcBlackTheme : public OXLOCalcTheme {
public:
    static std::shared_ptr<OXLOCalcBlackTheme> initThemeConfigs() {
        return filled<OXLOCalcBlackTheme>();
    }
    void setupConfigs() override;
};
