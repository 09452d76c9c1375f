#pragma once

#include "platform/ui/Label.h"

#include <QFont>
#include <QList>

class QPainter;

// A line of the LED glass, drawn wholly in digital-segment style: digits and the point come from
// the segment font, the signs it lacks (+ - x × ÷ = ( ) %) are drawn as segments of the same
// height and stroke, so every glyph fits the font's own line height. The font shrinks to fit as
// the label's settings say. A line still wider than the label is shortened visibly: a number
// shown with its exponent as the label allows keeps its leading digits and gains its power of
// ten; with Qt::ElideRight other text's end gives way to a raised "⋯" (never mistaken for the
// point); otherwise the line shows its end and its left edge fades out to tell that more lies
// before it.
class OXLOLedLineLabel : public platform::Label {
    Q_OBJECT
public:
    using platform::Label::Label;

    QString displayedText() const override;
    double displayedTextWidth() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Glyph {
        QChar character;
        double width;
        bool drawnAsSegments;
    };

    QFont drawnFont() const;
    QList<Glyph> glyphs(const QString& line, const QFont& font) const;
    // The glyphs drawn: all of them, or the start of the line and the shortening mark.
    QList<Glyph> shownGlyphs(const QFont& font) const;
    static double lineWidth(const QList<Glyph>& glyphs);
    void paintLine(QPainter& painter, const QFont& font, const QList<Glyph>& glyphs,
                   double right) const;
    void paintSegments(QPainter& painter, QChar sign, const QRectF& cell) const;
};
