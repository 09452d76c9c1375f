#pragma once

#include <QPainter>
#include <QSizeF>
#include <QtGlobal>

class OXLOCalcTheme;

// Miniature calculator screens, drawn from the same theme records and skin colours as the app,
// for the skin picker's thumbnails and for contact sheets.
namespace mockups {

// The phone screen the thumbnails shrink, with the thumbnail's proportions.
inline constexpr QSizeF kPhone{375, 667};
// The calculation the LED display shows, and its result as the calculator writes it.
inline constexpr char kSampleLine[] = "128+64-9";
inline constexpr char kSampleResult[] = "183";

// The themed screen: LED display above six rows of four keys.
void paintThemedScreen(QPainter& painter, QSizeF size, const OXLOCalcTheme& theme);
// The picker's selection mark, in a square of `side` points.
void paintSelectionMark(QPainter& painter, double side);

} // namespace mockups
