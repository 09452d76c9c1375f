#include "tools/src/make-theme-images/Mockups.h"

#include "calculator/themes/OXLOCalcTheme.h"
#include "calculator/themes/QVSkinUtil.h"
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

// Rows of the colour-skin keypad; digits, point and percent are the number keys.
const std::array<std::array<const char*, 4>, 5> kColourRows = {{
    {{"AC", "(", ")", "÷"}},
    {{"7", "8", "9", "x"}},
    {{"4", "5", "6", "-"}},
    {{"1", "2", "3", "+"}},
    {{"%", "0", ".", "="}},
}};

bool isNumberKey(const QString& title) {
    return title == "%" || title == "." || (title.size() == 1 && title[0].isDigit());
}

QFont font(const char* name, double size) {
    return platform::Font::named(QString::fromLatin1(name), size).value_or(QFont());
}

QRectF cell(const QRectF& area, int rows, int columns, int row, int column, double gap) {
    const double w = (area.width() - gap * (columns - 1)) / columns;
    const double h = (area.height() - gap * (rows - 1)) / rows;
    return QRectF(area.left() + column * (w + gap), area.top() + row * (h + gap), w, h);
}

} // namespace

void paintThemedScreen(QPainter& painter, QSizeF size, const OXLOCalcTheme& theme) {
    const bool tablet = size.width() > 600;
    painter.fillRect(QRectF(QPointF(0, 0), size), theme.backgroundColor());

    const double margin = tablet ? 20 : 10;
    const QRectF led(margin, 28, size.width() - 2 * margin, tablet ? 260 : 150);
    theme.ledScreenImage().draw(painter, led);
    const QRectF glass = led.adjusted(18, 14, -18, -16);
    painter.setPen(kLcdInk);
    painter.setFont(font("DS-Digital", tablet ? 40 : 20));
    painter.drawText(glass, Qt::AlignLeft | Qt::AlignTop, "128+64-9");
    painter.setFont(font("DS-Digital-Bold", tablet ? 130 : 65));
    painter.drawText(glass, Qt::AlignRight | Qt::AlignBottom, "183.5");

    const double top = led.bottom() + (tablet ? 24 : 14);
    const QRectF keypad(margin, top, size.width() - 2 * margin, size.height() - top - margin);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 4; ++c) {
            const QRectF key = cell(keypad, 6, 4, r, c, tablet ? 14 : 7);
            const ThemedKey& slot = kThemedRows[r][c];
            (theme.*slot.background)().draw(painter, key);
            const platform::Image& glyph = (theme.*slot.glyph)();
            QRectF glyphRect(QPointF(0, 0), glyph.size());
            glyphRect.moveCenter(key.center() - QPointF(0, 1.5));
            glyph.draw(painter, glyphRect);
        }
    }
}

void paintColourSkinScreen(QPainter& painter, QSizeF size, qint64 skin) {
    const QRectF whole(QPointF(0, 0), size);
    painter.fillRect(whole, QVSkinUtil::topInputFormulaViewColorForType(skin));
    painter.fillRect(QRectF(0, 0, size.width(), 64), QVSkinUtil::topViewColorForType(skin));
    painter.setPen(QVSkinUtil::inputTextColorForType(skin));
    painter.setFont(platform::Font::system(17, QFont::Medium));
    painter.drawText(QRectF(0, 20, size.width(), 44), Qt::AlignCenter, "Parlune");

    const double keypadTop = size.height() * 0.47;
    painter.setFont(platform::Font::system(15));
    const char* history[] = {"12+7=19", "250x4=1000", "81÷9=9"};
    for (int i = 0; i < 3; ++i)
        painter.drawText(QRectF(16, 80 + i * 24, size.width() - 32, 24), Qt::AlignRight,
                         QString::fromUtf8(history[i]));
    painter.setFont(platform::Font::system(24));
    painter.drawText(QRectF(16, keypadTop - 120, size.width() - 32, 34), Qt::AlignRight, "128+64");
    painter.setPen(QVSkinUtil::resultTextColorForType(skin));
    painter.setFont(platform::Font::system(60, QFont::Light));
    painter.drawText(QRectF(16, keypadTop - 90, size.width() - 32, 84),
                     Qt::AlignRight | Qt::AlignBottom, "192");

    const QRectF keypad(0, keypadTop, size.width(), size.height() - keypadTop);
    painter.fillRect(keypad, QVSkinUtil::keyboardBackgroundColorForType(skin));
    const double radius = QVSkinUtil::buttonCornerRadiusForType(skin);
    const double border = QVSkinUtil::buttonBorderWidthForType(skin);
    const QFont titleFont = QVSkinUtil::buttonContentTitleFontForType(skin);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            const QString title = QString::fromUtf8(kColourRows[r][c]);
            const bool number = isNumberKey(title);
            const QRectF key = cell(keypad, 5, 4, r, c, border > 0 ? 0 : 1);
            const QRectF inner = key.adjusted(border / 2, border / 2, -border / 2, -border / 2);
            QPainterPath shape;
            shape.addRoundedRect(inner, radius, radius);
            painter.fillPath(shape, number
                                        ? QVSkinUtil::numberButtonsBackgroundColorForType(skin)
                                        : QVSkinUtil::operateButtonsBackgroundColorForType(skin));
            if (border > 0)
                painter.strokePath(shape, QPen(QVSkinUtil::buttonBorderColorForType(skin), border));
            painter.setPen(number ? QVSkinUtil::numberButtonsTitleColorForType(skin)
                                  : QVSkinUtil::operateButtonsTitleColorForType(skin));
            painter.setFont(titleFont);
            painter.drawText(key, Qt::AlignCenter, title);
        }
    }
}

void paintSelectionMark(QPainter& painter, double side) {
    const QRectF disc(2, 1.5, side - 4, side - 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawEllipse(disc.translated(0, 1.2));
    QLinearGradient fill(disc.topLeft(), disc.bottomLeft());
    fill.setColorAt(0, QColor(0x4c, 0xb3, 0xff));
    fill.setColorAt(1, QColor(0x1e, 0x84, 0xf0));
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(disc.adjusted(1, 1, -1, -1));
    QPainterPath check;
    check.moveTo(disc.left() + disc.width() * 0.28, disc.center().y() + 0.5);
    check.lineTo(disc.left() + disc.width() * 0.44, disc.top() + disc.height() * 0.66);
    check.lineTo(disc.left() + disc.width() * 0.73, disc.top() + disc.height() * 0.35);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, side * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(check);
}

} // namespace mockups
