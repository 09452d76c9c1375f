/*
 * Declares a theme whose override supplies the whole palette without calling the base.
 */
#pragma once

#include "calculator/themes/OXLOCalcTheme.h"

// The "Pink" theme.
class OXLOCalcPinkTheme : public OXLOCalcTheme {
public:
    static std::shared_ptr<OXLOCalcPinkTheme> initThemeConfigs() {
        return filled<OXLOCalcPinkTheme>();
    }
    void setupConfigs() override;
};
