#pragma once

#include "calculator/themes/OXLOCalcTheme.h"

#include <QtGlobal>
#include <memory>

// Turns the stored skin number into a theme index and makes the theme record of an index.
class OXLOCalcThemeTypesCreator {
public:
    // Indexes 0 to 5: Classic, Pink, Black, BlackGreen, Silver, Kitty. Any other index: none.
    static std::shared_ptr<OXLOCalcTheme> createThemeForType(qint64 type);
    // The stored skin number (0 when none is stored), less 8 for the theme numbers 8 to 13;
    // other numbers come back unchanged.
    static qint64 selectedParluneThemeType();
};
