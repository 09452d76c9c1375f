#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QWidget;

// What a widget and its visible children draw when painted afresh, as their paint events hand
// it to the painter, in the widget's coordinates: each text with the font it is drawn in, and
// the bounds of every other shape. Text drawn into an image first reaches the painter only as
// that image.
struct Drawing {
    struct Text {
        QString text;
        QFont font;
        // From the pen's position, as wide as the text's advance and as high as the font's
        // ascent and descent.
        QRectF box;
    };
    QList<Text> texts;
    QList<QRectF> shapes;

    static Drawing of(QWidget* widget);
};
