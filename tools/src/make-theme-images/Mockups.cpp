/*
 * Paints a mock calculator screen from a theme's own pictures, and a round check mark for showing
 * a selection. The screen is laid out from the top down: the LED panel has a fixed height and the
 * keypad takes what remains. A table of member function pointers says which background and glyph
 * belong in each keypad position, so one loop can draw the keys of whichever theme is passed in.
 * Both painters leave their last pen set on the caller's painter.
 */
#include "tools/src/make-theme-images/Mockups.h"

#include "calculator/themes/OXLOCalcTheme.h"
#include "platform/ui/Font.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <array>

namespace mockups {

namespace {

// The ink of the liquid-crystal digits on every theme's LED glass.
const QColor kLcdInk(0x1f, 0x2a, 0x22);

using Picture = const platform::Image& (OXLOCalcTheme::*)() const;

// Names two theme getters rather than images, so the table holds for every theme object. Both
// members have the same type: swapping them in a table entry would still compile and draw the
// glyph stretched behind its background.
struct ThemedKey {
    Picture background;
    Picture glyph;
};

// Rows of the themed keypad.
const std::array<std::array<ThemedKey, 4>, 6> kThemedRows = {{
    {{{&OXLOCalcTheme::settingsButtonBgImage, &OXLOCalcTheme::settingsButtonImage},
      {&OXLOCalcTheme::historyButtonBgImage, &OXLOCalcTheme::historyButtonImage},
      {&OXLOCalcTheme::soundButtonBgImage, &OXLOCalcTheme::soundButtonImage},
      {&OXLOCalcTheme::backspaceButtonBgImage, &OXLOCalcTheme::backspaceButtonImage}}},
    {{{&OXLOCalcTheme::acButtonBgImage, &OXLOCalcTheme::acButtonImage},
      {&OXLOCalcTheme::leftPairButtonBgImage, &OXLOCalcTheme::leftPairButtonImage},
      {&OXLOCalcTheme::rightPairButtonBgImage, &OXLOCalcTheme::rightPairButtonImage},
      {&OXLOCalcTheme::divideButtonBgImage, &OXLOCalcTheme::divideButtonImage}}},
    {{{&OXLOCalcTheme::sevenButtonBgImage, &OXLOCalcTheme::sevenButtonImage},
      {&OXLOCalcTheme::eightButtonBgImage, &OXLOCalcTheme::eightButtonImage},
      {&OXLOCalcTheme::nineButtonBgImage, &OXLOCalcTheme::nineButtonImage},
      {&OXLOCalcTheme::multiplyButtonBgImage, &OXLOCalcTheme::multiplyButtonImage}}},
    {{{&OXLOCalcTheme::fourButtonBgImage, &OXLOCalcTheme::fourButtonImage},
      {&OXLOCalcTheme::fiveButtonBgImage, &OXLOCalcTheme::fiveButtonImage},
      {&OXLOCalcTheme::sixButtonBgImage, &OXLOCalcTheme::sixButtonImage},
      {&OXLOCalcTheme::subtractButtonBgImage, &OXLOCalcTheme::subtractButtonImage}}},
    {{{&OXLOCalcTheme::oneButtonBgImage, &OXLOCalcTheme::oneButtonImage},
      {&OXLOCalcTheme::twoButtonBgImage, &OXLOCalcTheme::twoButtonImage},
      {&OXLOCalcTheme::threeButtonBgImage, &OXLOCalcTheme::threeButtonImage},
      {&OXLOCalcTheme::plusButtonBgImage, &OXLOCalcTheme::plusButtonImage}}},
    {{{&OXLOCalcTheme::percentbuttonBgImage, &OXLOCalcTheme::percentbuttonImage},
      {&OXLOCalcTheme::zeroButtonBgImage, &OXLOCalcTheme::zeroButtonImage},
      {&OXLOCalcTheme::pointButtonBgImage, &OXLOCalcTheme::pointButtonImage},
      {&OXLOCalcTheme::enterButtonBgImage, &OXLOCalcTheme::enterButtonImage}}},
}};

QFont font(const char* name, double size) {
    // Falls back to a default QFont when the lookup yields no value, so text is still drawn,
    // though in another face.
    return platform::Font::named(QString::fromLatin1(name), size).value_or(QFont());
}

QRectF cell(const QRectF& area, int rows, int columns, int row, int column, double gap) {
    // Gaps lie only between cells, one fewer than the cells themselves. An area 300 wide with 4
    // columns and a gap of 7 gives cells of 69.75, and column 1 starts 76.75 from the left.
    const double w = (area.width() - gap * (columns - 1)) / columns;
    const double h = (area.height() - gap * (rows - 1)) / rows;
    return QRectF(area.left() + column * (w + gap), area.top() + row * (h + gap), w, h);
}

} // namespace

void paintThemedScreen(QPainter& painter, QSizeF size, const OXLOCalcTheme& theme) {
    // The width alone picks the larger set of margins, fonts and gaps; exactly 600 still counts as
    // the small layout.
    const bool tablet = size.width() > 600;
    painter.fillRect(QRectF(QPointF(0, 0), size), theme.backgroundColor());

    const double margin = tablet ? 20 : 10;
    const QRectF led(margin, 28, size.width() - 2 * margin, tablet ? 260 : 150);
    theme.ledScreenImage().draw(painter, led);
    const QRectF glass = led.adjusted(18, 14, -18, -16);
    painter.setPen(kLcdInk);
    painter.setFont(font("DS-Digital", tablet ? 40 : 20));
    // Both texts share one rectangle and are kept apart by opposite corners, with the calculation
    // at the top left and the result at the bottom right.
    painter.drawText(glass, Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(kSampleLine));
    painter.setFont(font("DS-Digital-Bold", tablet ? 130 : 65));
    painter.drawText(glass, Qt::AlignRight | Qt::AlignBottom, QString::fromLatin1(kSampleResult));

    const double top = led.bottom() + (tablet ? 24 : 14);
    // For a 390 by 844 screen the LED ends at 178, the keys start at 192, and the height of 642
    // leaves the same 10 point margin at the bottom as at the sides.
    const QRectF keypad(margin, top, size.width() - 2 * margin, size.height() - top - margin);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 4; ++c) {
            const QRectF key = cell(keypad, 6, 4, r, c, tablet ? 14 : 7);
            const ThemedKey& slot = kThemedRows[r][c];
            (theme.*slot.background)().draw(painter, key);
            const platform::Image& glyph = (theme.*slot.glyph)();
            QRectF glyphRect(QPointF(0, 0), glyph.size());
            // The glyph keeps its natural size while the background fills the cell. It is raised
            // 1.5 points because a key's face sits above its side wall, so the face's middle is
            // higher than the key's.
            glyphRect.moveCenter(key.center() - QPointF(0, 1.5));
            glyph.draw(painter, glyphRect);
        }
    }
}

void paintSelectionMark(QPainter& painter, double side) {
    const QRectF disc(2, 1.5, side - 4, side - 4);
    // Without an outline the shadow stays the size of the disc, so only its lower edge shows once
    // the disc is drawn over it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawEllipse(disc.translated(0, 1.2));
    QLinearGradient fill(disc.topLeft(), disc.bottomLeft());
    fill.setColorAt(0, QColor(0x4c, 0xb3, 0xff));
    fill.setColorAt(1, QColor(0x1e, 0x84, 0xf0));
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::white, 2));
    // Half of the 2 point pen lies outside its path, so the inset of 1 keeps the white ring within
    // the disc.
    painter.drawEllipse(disc.adjusted(1, 1, -1, -1));
    QPainterPath check;
    // The points are fractions of the disc, so the mark scales with it. For a side of 24 they are
    // (7.6, 12), (10.8, 14.7) and (16.6, 8.5).
    check.moveTo(disc.left() + disc.width() * 0.28, disc.center().y() + 0.5);
    check.lineTo(disc.left() + disc.width() * 0.44, disc.top() + disc.height() * 0.66);
    check.lineTo(disc.left() + disc.width() * 0.73, disc.top() + disc.height() * 0.35);
    // drawPath also fills, and the blue gradient would otherwise paint the triangle between the
    // check's two arms.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, side * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(check);
}

} // namespace mockups
