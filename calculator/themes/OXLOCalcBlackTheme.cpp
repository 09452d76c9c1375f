/*
 * Dark palette with red operators and an orange enter key, where white digit glyphs sit on the
 * black picture `Black/oxlo_button_black_bg`.
 */
#include "calculator/themes/OXLOCalcBlackTheme.h"

void OXLOCalcBlackTheme::setupConfigs() {
    fill({.backgroundColor = "#313234",
          .capInset = 20,
          .folder = "Black",
          .functionKeys = "gray",
          .pairKeys = "gray",
          .operatorKeys = "red",
          .digitKeys = "black",
          .enterKey = "orange",
          .digitGlyphs = "WhiteNumbers",
          .focusRing = "#FFD60A",
          .focusHalo = "#000000"});
}
