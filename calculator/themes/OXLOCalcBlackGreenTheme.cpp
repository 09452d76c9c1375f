/*
 * Dark palette with black digit keys, green operators and a red enter key; `fill` turns these
 * words into picture names such as `BlackGreen/oxlo_button_green_bg`.
 */
#include "calculator/themes/OXLOCalcBlackGreenTheme.h"

void OXLOCalcBlackGreenTheme::setupConfigs() {
    fill({.backgroundColor = "#2C2C2C",
          .capInset = 20,
          .folder = "BlackGreen",
          .functionKeys = "gray",
          .pairKeys = "gray",
          .operatorKeys = "green",
          .digitKeys = "black",
          .enterKey = "red",
          .digitGlyphs = "WhiteNumbers",
          .focusRing = "#7CFC00",
          .focusHalo = "#000000"});
}
