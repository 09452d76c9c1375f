/*
 * Light palette whose white digit keys need the `BlackNumbers` glyphs, while its black and gray
 * keys keep the white ones from `fill`.
 */
#include "calculator/themes/OXLOCalcClassicTheme.h"

void OXLOCalcClassicTheme::setupConfigs() {
    fill({.backgroundColor = "#D6D5D3",
          .capInset = 20,
          .folder = "Classic",
          .functionKeys = "black",
          .pairKeys = "gray",
          .operatorKeys = "gray",
          .digitKeys = "white",
          .enterKey = "orange",
          .digitGlyphs = "BlackNumbers",
          .focusRing = "#1E5BD8",
          .focusHalo = "#FFFFFF"});
}
