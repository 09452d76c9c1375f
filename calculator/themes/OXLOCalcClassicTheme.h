/*
 * Declares a theme whose factory hides the base one, so callers get this palette.
 */
#pragma once

#include "calculator/themes/OXLOCalcTheme.h"

// The "Classic" theme.
class OXLOCalcClassicTheme : public OXLOCalcTheme {
public:
    static std::shared_ptr<OXLOCalcClassicTheme> initThemeConfigs() {
        return filled<OXLOCalcClassicTheme>();
    }
    void setupConfigs() override;
};
