/*
 * Declares a theme that is built and filled in one step by its factory.
 */
#pragma once

#include "calculator/themes/OXLOCalcTheme.h"

// The "Kitty" theme.
class OXLOCalcKittyTheme : public OXLOCalcTheme {
public:
    static std::shared_ptr<OXLOCalcKittyTheme> initThemeConfigs() {
        return filled<OXLOCalcKittyTheme>();
    }
    void setupConfigs() override;
};
