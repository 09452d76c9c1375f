/*
 * Pink background with brown function and pair keys, red digits, and orange shared by operators
 * and enter; its cap inset is 30.
 */
#include "calculator/themes/OXLOCalcKittyTheme.h"

void OXLOCalcKittyTheme::setupConfigs() {
    fill({.backgroundColor = "#E7A9CF",
          .capInset = 30,
          .folder = "Kitty",
          .functionKeys = "brown",
          .pairKeys = "brown",
          .operatorKeys = "orange",
          .digitKeys = "red",
          .enterKey = "orange",
          .digitGlyphs = "WhiteNumbers",
          .focusRing = "#5B1380",
          .focusHalo = "#FFFFFF"});
}
