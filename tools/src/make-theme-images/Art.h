#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <functional>

// Drawing of the theme pictures, in points; each picture is rendered at 2x and 3x.
namespace art {

using Painting = std::function<void(QPainter&, double scale)>;

// A transparent picture of `points` at `scale` pixels per point, painted in points.
QImage render(QSizeF points, double scale, const Painting& paint);
// Writes NAME@2x.png and NAME@3x.png below `root` (NAME may hold folders).
bool writePicture(const QString& root, const QString& name, QSizeF points, const Painting& paint);

// A key: a rounded cap on a darker side wall, with a soft shadow under it.
struct Key {
    QColor top;    // face colour at its top edge
    QColor bottom; // face colour at its bottom edge
    QColor side;   // the wall under the face
    QColor rim;    // a fine outline around the whole key
};

// What a theme's keys share.
struct KeyShape {
    double radius;
    double sideDepth = 3;
    double shadowOpacity = 0.3;
    bool gloss = false; // a glassy highlight over the top of the face
    bool sheen = false; // a brushed-metal band across the face
    bool heart = false; // a small heart in the top right corner
};

// A square picture with room for the theme's cap insets on each side.
QSizeF keySize(int capInset);
void paintKey(QPainter& painter, double scale, QSizeF size, const Key& key, const KeyShape& shape);

// The LED screen: a bezel around a liquid-crystal glass.
struct Screen {
    QColor bezelTop;
    QColor bezelBottom;
    QColor glassTop;
    QColor glassBottom;
    double radius;
};
QSizeF screenSize(int capInset);
void paintScreen(QPainter& painter, double scale, QSizeF size, const Screen& screen);

// Glyphs are drawn in a square of this many points.
inline constexpr double kGlyphSide = 36;
// The outline of a key's glyph, by the key's word ("seven", "plus", "sound_off"...); empty
// for an unknown word. `fontFolder` holds the Inter faces the digits and letters come from.
QPainterPath glyphPath(const QString& word, const QString& fontFolder);
// Light glyphs are embossed (a dark shadow below), dark ones engraved (a light edge below).
void paintGlyph(QPainter& painter, const QPainterPath& path, const QColor& color, bool light);

} // namespace art
