/*
 * Light gray palette in which pair and digit keys share the cyan picture, operators and enter the
 * orange one; its cap inset is 30.
 */
#include "calculator/themes/OXLOCalcSilverTheme.h"

void OXLOCalcSilverTheme::setupConfigs() {
    fill({.backgroundColor = "#E2E2E2",
          .capInset = 30,
          .folder = "Silver",
          .functionKeys = "brown",
          .pairKeys = "cyan",
          .operatorKeys = "orange",
          .digitKeys = "cyan",
          .enterKey = "orange",
          .digitGlyphs = "WhiteNumbers",
          .focusRing = "#1E5BD8",
          .focusHalo = "#FFFFFF"});
}
