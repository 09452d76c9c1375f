/*
 * Pale pink palette with red function keys; the white digit keys take `BlackNumbers` glyphs, and
 * pair and operator keys share one gray.
 */
#include "calculator/themes/OXLOCalcPinkTheme.h"

void OXLOCalcPinkTheme::setupConfigs() {
    fill({.backgroundColor = "#FDE0E9",
          .capInset = 20,
          .folder = "Pink",
          .functionKeys = "red",
          .pairKeys = "gray",
          .operatorKeys = "gray",
          .digitKeys = "white",
          .enterKey = "orange",
          .digitGlyphs = "BlackNumbers",
          .focusRing = "#B0124F",
          .focusHalo = "#FFFFFF"});
}
