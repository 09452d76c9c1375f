/*
 * Declares a theme whose factory returns the record already filled with its own palette.
 */
#pragma once

#include "calculator/themes/OXLOCalcTheme.h"

// The "BlackGreen" theme.
class OXLOCalcBlackGreenTheme : public OXLOCalcTheme {
public:
    static std::shared_ptr<OXLOCalcBlackGreenTheme> initThemeConfigs() {
        return filled<OXLOCalcBlackGreenTheme>();
    }
    void setupConfigs() override;
};
