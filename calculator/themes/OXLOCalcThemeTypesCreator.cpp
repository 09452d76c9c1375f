/*
 * Maps numbers to themes in two separate steps. One function reads the stored skin and shifts
 * theme skins down to an index from 0; the other builds a freshly filled record for an index and
 * returns null for an unknown one.
 */
#include "calculator/themes/OXLOCalcThemeTypesCreator.h"

#include "calculator/themes/OXLOCalcBlackGreenTheme.h"
#include "calculator/themes/OXLOCalcBlackTheme.h"
#include "calculator/themes/OXLOCalcClassicTheme.h"
#include "calculator/themes/OXLOCalcKittyTheme.h"
#include "calculator/themes/OXLOCalcPinkTheme.h"
#include "calculator/themes/OXLOCalcSilverTheme.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/NSUserDefaults+Additions.h"

namespace {

constexpr qint64 kStoredSkinDefault = 0;

} // namespace

std::shared_ptr<OXLOCalcTheme> OXLOCalcThemeTypesCreator::createThemeForType(qint64 type) {
    // The case numbers follow the order of the theme skins, so skin 8 is case 0 and skin 13 is
    // case 5; reordering them would change what a stored choice shows.
    switch (type) {
    case 0:
        return OXLOCalcClassicTheme::initThemeConfigs();
    case 1:
        return OXLOCalcPinkTheme::initThemeConfigs();
    case 2:
        return OXLOCalcBlackTheme::initThemeConfigs();
    case 3:
        return OXLOCalcBlackGreenTheme::initThemeConfigs();
    case 4:
        return OXLOCalcSilverTheme::initThemeConfigs();
    case 5:
        return OXLOCalcKittyTheme::initThemeConfigs();
    default:
        return nullptr;
    }
}

qint64 OXLOCalcThemeTypesCreator::selectedParluneThemeType() {
    const qint64 skin = NSUserDefaults::integerForKey(
        platform::UserDefaults::standard(), QVSkinUtil::kSelectSkinTypeKey, kStoredSkinDefault);
    const bool theme = skin >= QVSkinUtil::kFirstThemeSkin && skin <= QVSkinUtil::kLastThemeSkin;
    // Skin 11 gives 11 - 8 = 3, BlackGreen. A stored 3 also gives 3, so the result alone does not
    // tell the two kinds of skin apart.
    return theme ? skin - QVSkinUtil::kFirstThemeSkin : skin;
}
