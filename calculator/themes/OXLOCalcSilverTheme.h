/*
 * Declares a theme that callers obtain through its static factory as a shared, filled record.
 */
#pragma once

#include "calculator/themes/OXLOCalcTheme.h"

// The "Silver" theme.
class OXLOCalcSilverTheme : public OXLOCalcTheme {
public:
    static std::shared_ptr<OXLOCalcSilverTheme> initThemeConfigs() {
        return filled<OXLOCalcSilverTheme>();
    }
    void setupConfigs() override;
};
