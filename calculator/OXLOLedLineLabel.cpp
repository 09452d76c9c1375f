/*
 * Turns a line of text into a row of glyphs, some taken from the font and some drawn by hand as
 * segments, and paints that row. shownGlyphs() builds the row and shortens it where needed, and
 * both the painting and the two queries about what is displayed start from it in the same shrunk
 * font, so they agree. paintEvent() then places the row by its right edge. A row that is still too
 * wide is painted on an off-screen layer first, so that its left edge can be faded.
 */
#include "calculator/OXLOLedLineLabel.h"

#include "platform/ui/Font.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

// Signs drawn as segments, by the character typed.
constexpr char16_t kSegmentSigns[] = u"+-x×÷=()%−…";
// Also listed in kSegmentSigns, so a typed one is drawn as dots too, one digit wide; the one
// shownGlyphs() appends is a digit and a half wide.
constexpr QChar kShorteningMark(0x2026);
// The stroke of a segment as a share of the digits' height.
constexpr double kStrokeShare = 0.1;
// Width of the fade at a cut edge, in digits.
constexpr double kFadeDigits = 1.5;

// The view is built from a pointer and ends before the terminating null, so a null character in
// the text does not count as a sign.
bool drawnAsSegments(QChar character) {
    return std::u16string_view(kSegmentSigns).find(character.unicode()) !=
           std::u16string_view::npos;
}

} // namespace

QFont OXLOLedLineLabel::drawnFont() const {
    QFont shrunk = font();
    platform::Font::setSize(shrunk, effectiveFontSize());
    return shrunk;
}

QList<OXLOLedLineLabel::Glyph> OXLOLedLineLabel::glyphs(const QString& line,
                                                        const QFont& font) const {
    const QFontMetricsF metrics(font);
    const double digit = metrics.horizontalAdvance(QLatin1Char('0'));
    QList<Glyph> list;
    list.reserve(line.size());
    // Widths are taken character by character, without kerning; paintLine() advances by the same
    // widths, so the sum and the drawing match.
    for (const QChar character : line) {
        const bool segments = drawnAsSegments(character);
        // With digits 20 wide, "(+" takes 12 + 20 = 32.
        const double width = segments
                                 ? (character == u'(' || character == u')' ? digit * 0.6 : digit)
                                 : metrics.horizontalAdvance(character);
        list.append({character, width, segments});
    }
    return list;
}

QList<OXLOLedLineLabel::Glyph> OXLOLedLineLabel::shownGlyphs(const QFont& font) const {
    // The number is measured by this class's own glyph widths, because the segment signs are not
    // as wide as the font would make them.
    if (const auto number =
            numberWithExponent([&](const QString& line) { return lineWidth(glyphs(line, font)); }))
        return glyphs(*number, font);
    // A typed line far longer than the glyphs shows is drawn from its part in view.
    QList<Glyph> list = glyphs(lineBreakMode() == Qt::ElideNone ? shownText() : text(), font);
    const double room = contentsRect().width();
    // In the other modes the row stays too wide on purpose, and paintEvent() cuts and fades it.
    if (lineBreakMode() != Qt::ElideRight || lineWidth(list) <= room)
        return list;
    const double mark = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')) * 1.5;
    // The mark's width is counted before anything is removed. With digits 20 wide, a mark of 30
    // and room for 100, six digits start at 150 and fall to 130, 110 and 90, which leaves three
    // digits and the mark. In a very narrow label the mark remains alone.
    double width = lineWidth(list) + mark;
    while (!list.isEmpty() && width > room) {
        width -= list.back().width;
        list.removeLast();
    }
    list.append({kShorteningMark, mark, true});
    return list;
}

// This is the text as painted, with its exponent or shortening mark, and can differ from text().
QString OXLOLedLineLabel::displayedText() const {
    QString shown;
    for (const Glyph& glyph : shownGlyphs(drawnFont()))
        shown.append(glyph.character);
    return shown;
}

double OXLOLedLineLabel::displayedTextWidth() const {
    return lineWidth(shownGlyphs(drawnFont()));
}

double OXLOLedLineLabel::lineWidth(const QList<Glyph>& glyphs) {
    double width = 0;
    for (const Glyph& glyph : glyphs)
        width += glyph.width;
    return width;
}

void OXLOLedLineLabel::paintEvent(QPaintEvent*) {
    const QRect area = contentsRect();
    if (text().isEmpty() || area.isEmpty())
        return;
    const QFont font = drawnFont();
    const QList<Glyph> list = shownGlyphs(font);
    const double width = lineWidth(list);
    const bool rightAligned = (alignment() & Qt::AlignRight) || width > area.width();
    // QRect::right() is the last pixel inside, so one is added: an area from 0 with width 100 has
    // right() 99 and its edge at 100.
    const double right = rightAligned ? area.right() + 1 : area.left() + width;
    if (width <= area.width()) {
        QPainter painter(this);
        paintLine(painter, font, list, right);
        return;
    }
    // Drawn on a layer whose left edge is then faded out.
    QImage layer(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    // The image is sized in device pixels; with the ratio set, the layer is painted in the label's
    // own coordinates.
    layer.setDevicePixelRatio(devicePixelRatio());
    layer.fill(Qt::transparent);
    QPainter layerPainter(&layer);
    paintLine(layerPainter, font, list, right);
    const double fade = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')) * kFadeDigits;
    QLinearGradient gradient(area.left(), 0, area.left() + fade, 0);
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(1, Qt::black);
    // DestinationIn multiplies what is on the layer by the gradient's alpha, so the black only
    // means "keep". Done directly on the widget, it would fade the background as well.
    layerPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    layerPainter.fillRect(QRectF(area.left(), 0, fade, height()), gradient);
    layerPainter.end();
    QPainter painter(this);
    painter.drawImage(0, 0, layer);
}

void OXLOLedLineLabel::paintLine(QPainter& painter, const QFont& font, const QList<Glyph>& list,
                                 double right) const {
    const QRect area = contentsRect();
    const QFontMetricsF metrics(font);
    // The line's baseline as the label's vertical alignment puts one line of the font.
    double top = area.top() + (area.height() - metrics.height()) / 2;
    if (alignment() & Qt::AlignTop)
        top = area.top();
    else if (alignment() & Qt::AlignBottom)
        top = area.bottom() + 1 - metrics.height();
    const double baseline = top + metrics.ascent();
    // Signs get the height of a drawn "8", not the font's ascent, which may leave space above the
    // digits.
    const double digitHeight = metrics.tightBoundingRect(QStringLiteral("8")).height();

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(textColor());
    painter.setClipRect(area);
    // An overlong line starts left of the area: with its right edge at 100 and a width of 150, x
    // begins at -50.
    double x = right - lineWidth(list);
    for (const Glyph& glyph : list) {
        if (x + glyph.width >= area.left()) {
            if (glyph.drawnAsSegments)
                paintSegments(painter, glyph.character,
                              QRectF(x, baseline - digitHeight, glyph.width, digitHeight));
            else
                painter.drawText(QPointF(x, baseline), QString(glyph.character));
        }
        x += glyph.width;
    }
}

void OXLOLedLineLabel::paintSegments(QPainter& painter, QChar sign, const QRectF& cell) const {
    const double h = cell.height();
    // At least one unit thick, so signs stay visible at small sizes: a height of 40 gives 4, a
    // height of 6 gives 1.
    const double stroke = std::max(1.0, h * kStrokeShare);
    QPen pen(textColor(), stroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.save();
    painter.setPen(pen);
    const double cx = cell.center().x();
    const double cy = cell.center().y();
    // Horizontal bars span the middle of the cell, as a digit's middle segment does.
    const double half = std::min(cell.width() * 0.32, h * 0.3);
    // In a cell 20 wide and 40 high, half is min(6.4, 12) = 6.4, so a bar is 12.8 long.
    const auto bar = [&](double y) {
        painter.drawLine(QPointF(cx - half, y), QPointF(cx + half, y));
    };
    const auto dot = [&](double x, double y) {
        painter.fillRect(QRectF(x - stroke / 2, y - stroke / 2, stroke, stroke), textColor());
    };
    switch (sign.unicode()) {
    case u'-':
    case u'−':
        bar(cy);
        break;
    case u'+':
        bar(cy);
        painter.drawLine(QPointF(cx, cy - half), QPointF(cx, cy + half));
        break;
    case u'x':
    case u'×': {
        // A diagonal arm is 0.75 × 1.41, about 1.06 times half, so the cross looks as large as the
        // plus.
        const double d = half * 0.75;
        painter.drawLine(QPointF(cx - d, cy - d), QPointF(cx + d, cy + d));
        painter.drawLine(QPointF(cx - d, cy + d), QPointF(cx + d, cy - d));
        break;
    }
    case u'÷':
        bar(cy);
        dot(cx, cy - half * 0.75);
        dot(cx, cy + half * 0.75);
        break;
    case u'=':
        bar(cy - h * 0.12);
        bar(cy + h * 0.12);
        break;
    case u'(':
    case u')': {
        // A bracket of three segments: the upright and two short slants toward the digits.
        const bool open = sign == u'(';
        // The slants end one stroke inside the cell, which keeps their ends off the neighbouring
        // glyph.
        const double inner = open ? cell.right() - stroke : cell.left() + stroke;
        const double upright =
            open ? cell.left() + cell.width() * 0.35 : cell.right() - cell.width() * 0.35;
        const double y0 = cell.top() + stroke / 2;
        const double y1 = cell.bottom() - stroke / 2;
        painter.drawPolyline(QList<QPointF>{
            {inner, y0}, {upright, y0 + h * 0.18}, {upright, y1 - h * 0.18}, {inner, y1}});
        break;
    }
    case u'…':
        // Raised to the middle of the digits, unlike the point.
        for (const int step : {-1, 0, 1}) {
            const double side = stroke * 1.2;
            const double x = cx + step * cell.width() * 0.3;
            painter.fillRect(QRectF(x - side / 2, cy - side / 2, side, side), textColor());
        }
        break;
    case u'%': {
        const double d = half;
        painter.drawLine(QPointF(cx - d, cell.bottom() - stroke / 2),
                         QPointF(cx + d, cell.top() + stroke / 2));
        const double box = stroke * 1.6;
        painter.fillRect(QRectF(cx - d, cell.top(), box, box), textColor());
        painter.fillRect(QRectF(cx + d - box, cell.bottom() - box, box, box), textColor());
        break;
    }
    // A sign listed in kSegmentSigns without a case here would take up its width and stay blank.
    default:
        break;
    }
    painter.restore();
}
