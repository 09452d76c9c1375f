#pragma once

#include "platform/ui/Label.h"

#include <QFont>
#include <QList>

class QPainter;

// The typed line on the LED glass, drawn wholly in digital-segment style: digits and the point
// come from the segment font, the signs it lacks (+ - x × ÷ = ( ) %) are drawn as segments of the
// same height and stroke, so every glyph fits the font's own line height. A line wider than the
// label shows its end, and its left edge fades out to tell that more lies before it. The text
// stays the typed line.
class OXLOLedLineLabel : public platform::Label {
    Q_OBJECT
public:
    using platform::Label::Label;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Glyph {
        QChar character;
        double width;
        bool drawnAsSegments;
    };

    QList<Glyph> glyphs() const;
    static double lineWidth(const QList<Glyph>& glyphs);
    void paintLine(QPainter& painter, double right) const;
    void paintSegments(QPainter& painter, QChar sign, const QRectF& cell) const;
};
