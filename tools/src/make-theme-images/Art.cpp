/*
 * Draws the vector art for key, screen and glyph pictures and saves each as PNG files at 2x and
 * 3x. A caller's paint function runs on a painter already scaled to points, so all shapes here are
 * given in points and only offscreen layers need the scale itself. Shadows are made by filling a
 * shape into such a layer, blurring its pixels and drawing it back under the artwork. Glyphs take
 * another path: they are built as filled outlines, with strokes converted to areas, and coloured
 * in a separate step.
 */
#include "tools/src/make-theme-images/Art.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRawFont>
#include <cmath>
#include <vector>

namespace art {

namespace {

// One pass of a running-sum box blur over rows (or columns) of premultiplied pixels.
void boxPass(QImage& image, int radius, bool horizontal) {
    const int lines = horizontal ? image.height() : image.width();
    const int length = horizontal ? image.width() : image.height();
    std::vector<QRgb> line(length);
    for (int l = 0; l < lines; ++l) {
        // The lines of a 32-bit ARGB image are arrays of QRgb.
        const auto at = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                              : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        // The line is copied first because the loop below overwrites pixels that the window still
        // has to subtract later; taking them from the image would subtract blurred values and
        // corrupt the sums.
        for (int i = 0; i < length; ++i)
            line[i] = at(i);
        int sum[4] = {0, 0, 0, 0};
        const auto add = [&](int i, int sign) {
            // Positions off the line add nothing, yet the divisor stays the full window, so the
            // outside counts as transparent and shapes fade towards the picture's edge.
            if (i < 0 || i >= length)
                return;
            const QRgb p = line[i];
            sum[0] += sign * qAlpha(p);
            sum[1] += sign * qRed(p);
            sum[2] += sign * qGreen(p);
            sum[3] += sign * qBlue(p);
        };
        // Primes the window for pixel 0 except for its rightmost entry, which the main loop adds
        // just before it writes each pixel.
        for (int i = -radius; i < radius; ++i)
            add(i, 1);
        const int window = 2 * radius + 1;
        for (int i = 0; i < length; ++i) {
            add(i + radius, 1);
            // With radius 1, alphas 0, 255, 0 become 85, 85, 85, since each window of three sums
            // to 255. All four channels share one divisor, so no colour exceeds its alpha and the
            // pixel stays validly premultiplied.
            at(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(i - radius, -1);
        }
    }
}

// Three box passes each way come close to a Gaussian of the given radius.
QImage blurred(QImage image, double radius) {
    // The radius is in pixels here. A 1.8 point shadow at 2x arrives as 3.6, and 3.6 / 1.7 rounds
    // to a box radius of 2; the lower limit of 1 keeps some softening for tiny radii.
    const int box = qMax(1, int(std::lround(radius / 1.7)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, box, true);
        boxPass(image, box, false);
    }
    return image;
}

// Makes a cleared offscreen image whose size is rounded to whole pixels. The fill is needed
// because a new QImage holds uninitialised memory, and the 32-bit premultiplied format is what
// boxPass relies on.
QImage layer(QSizeF points, double scale) {
    QImage image((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A soft shadow of `shape`, moved by `offset` and blurred by `radius` points.
void paintShadow(QPainter& painter, double scale, QSizeF size, const QPainterPath& shape,
                 QPointF offset, double radius, const QColor& color) {
    QImage shadow = layer(size, scale);
    {
        // The inner block ends this painter before the image is blurred. Scaling comes before
        // translating, so the offset is measured in points too.
        QPainter p(&shadow);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(offset);
        p.fillPath(shape, color);
    }
    // The target rectangle is in points, and the caller's painter scales it back up, so layer
    // pixels land on picture pixels one to one. The painter must therefore carry the same scale as
    // the one passed in.
    painter.drawImage(QRectF(QPointF(0, 0), size), blurred(shadow, radius * scale));
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath heartPath(QPointF centre, double width) {
    const double w = width / 2;
    QPainterPath path;
    // Starts at the lower tip, curves up the left side to the notch and returns down the right
    // side with mirrored control points. For a width of 7, w is 3.5 and the tip lies 3.325 below
    // the centre.
    path.moveTo(centre.x(), centre.y() + w * 0.95);
    path.cubicTo(centre.x() - w * 1.3, centre.y() + w * 0.1, centre.x() - w * 0.9,
                 centre.y() - w * 1.05, centre.x(), centre.y() - w * 0.35);
    path.cubicTo(centre.x() + w * 0.9, centre.y() - w * 1.05, centre.x() + w * 1.3,
                 centre.y() + w * 0.1, centre.x(), centre.y() + w * 0.95);
    return path;
}

} // namespace

QImage render(QSizeF points, double scale, const Painting& paint) {
    QImage image = layer(points, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    // The scale is passed along although the painter already has it, because paintShadow and
    // paintScreen must size their own pixel layers.
    paint(painter, scale);
    return image;
}

bool writePicture(const QString& root, const QString& name, QSizeF points, const Painting& paint) {
    for (int scale : {2, 3}) {
        const QString path = QStringLiteral("%1/%2@%3x.png").arg(root, name).arg(scale);
        // The folder is taken from the full path, so folders inside the name are created as well.
        // The first failed save ends the loop, which can leave the 2x file without its 3x partner.
        QDir().mkpath(QFileInfo(path).path());
        if (!render(points, scale, paint).save(path, "PNG"))
            return false;
    }
    return true;
}

QSizeF keySize(int capInset) {
    // The 8 points between the two caps are the part left to stretch: an inset of 12 gives a 32 by
    // 32 picture.
    return QSizeF(2 * capInset + 8, 2 * capInset + 8);
}

void paintKey(QPainter& painter, double scale, QSizeF size, const Key& key, const KeyShape& shape) {
    // The key stands 1.5 points in from the sides and leaves room for its shadow below.
    const QRectF body(1.5, 1, size.width() - 3, size.height() - 4.5);
    const QPainterPath whole = roundedRect(body, shape.radius);
    paintShadow(painter, scale, size, whole, QPointF(0, 1.6), 1.8,
                QColor::fromRgbF(0, 0, 0, shape.shadowOpacity));

    // The whole body is filled with the wall colour first, then the shorter face covers all but a
    // strip at the bottom. In a 32 point picture with the default sideDepth the body runs from y 1
    // to 28.5 and the face ends at 25.5.
    painter.fillPath(whole, key.side);
    const QRectF faceRect = body.adjusted(0, 0, 0, -shape.sideDepth);
    const QPainterPath face = roundedRect(faceRect, shape.radius);
    QLinearGradient faceFill(faceRect.topLeft(), faceRect.bottomLeft());
    faceFill.setColorAt(0, key.top);
    faceFill.setColorAt(1, key.bottom);
    painter.fillPath(face, faceFill);

    painter.save();
    // The clip holds the highlights and the heart inside the face, so none of them spills onto the
    // side wall.
    painter.setClipPath(face);
    if (shape.sheen) {
        QLinearGradient band(faceRect.topLeft(), faceRect.bottomLeft());
        // White fades out by 45% of the height, stays clear until 80% and returns faintly at the
        // bottom edge.
        band.setColorAt(0, QColor(255, 255, 255, 100));
        band.setColorAt(0.45, QColor(255, 255, 255, 0));
        band.setColorAt(0.8, QColor(255, 255, 255, 0));
        band.setColorAt(1, QColor(255, 255, 255, 45));
        painter.fillRect(faceRect, band);
    }
    if (shape.gloss) {
        // Kept inside the top cap so that stretching never distorts it.
        const QRectF glossRect(faceRect.left() + 3, faceRect.top() + 2, faceRect.width() - 6,
                               shape.radius * 0.9);
        QLinearGradient shine(glossRect.topLeft(), glossRect.bottomLeft());
        shine.setColorAt(0, QColor(255, 255, 255, 110));
        shine.setColorAt(0.8, QColor(255, 255, 255, 0));
        painter.fillPath(roundedRect(glossRect, shape.radius * 0.75), shine);
    }
    // A bright edge along the top of the face, fading out before the middle.
    QLinearGradient edge(faceRect.topLeft(), faceRect.topLeft() + QPointF(0, faceRect.height()));
    edge.setColorAt(0, QColor(255, 255, 255, 140));
    edge.setColorAt(0.3, QColor(255, 255, 255, 0));
    // The inset of 0.6 is half the pen width, which puts the outer side of the stroke exactly on
    // the face's edge; the corner radius shrinks by the same amount to stay concentric.
    painter.strokePath(roundedRect(faceRect.adjusted(0.6, 0.6, -0.6, -0.6), shape.radius - 0.6),
                       QPen(QBrush(edge), 1.2));
    if (shape.heart)
        painter.fillPath(heartPath(QPointF(faceRect.right() - 14, faceRect.top() + 11), 7),
                         QColor(255, 255, 255, 150));
    painter.restore();

    // Drawn after restore() because the rim follows the whole body, wall included, and the face
    // clip would cut it off.
    painter.strokePath(whole, QPen(key.rim, 0.8));
}

QSizeF screenSize(int capInset) {
    // Leaves a middle of 40 by 24 points between the caps, so an inset of 20 gives 80 by 64.
    return QSizeF(2 * capInset + 40, 2 * capInset + 24);
}

void paintScreen(QPainter& painter, double scale, QSizeF size, const Screen& screen) {
    const QRectF bezel(1.5, 1, size.width() - 3, size.height() - 4);
    const QPainterPath bezelPath = roundedRect(bezel, screen.radius);
    paintShadow(painter, scale, size, bezelPath, QPointF(0, 1.5), 2,
                QColor::fromRgbF(0, 0, 0, 0.35));
    QLinearGradient bezelFill(bezel.topLeft(), bezel.bottomLeft());
    bezelFill.setColorAt(0, screen.bezelTop);
    bezelFill.setColorAt(1, screen.bezelBottom);
    painter.fillPath(bezelPath, bezelFill);
    QLinearGradient bezelEdge(bezel.topLeft(), bezel.bottomLeft());
    bezelEdge.setColorAt(0, QColor(255, 255, 255, 110));
    bezelEdge.setColorAt(0.25, QColor(255, 255, 255, 0));
    painter.strokePath(roundedRect(bezel.adjusted(0.6, 0.6, -0.6, -0.6), screen.radius - 0.6),
                       QPen(QBrush(bezelEdge), 1.2));

    const double border = 6;
    const QRectF glass = bezel.adjusted(border, border, -border, -border);
    // Taking the border off the radius keeps the glass corners concentric with the bezel's. The
    // floor of 2 takes over below a bezel radius of 8: at 7 the glass gets 2, not 1.
    const QPainterPath glassPath = roundedRect(glass, qMax(2.0, screen.radius - border));
    QLinearGradient glassFill(glass.topLeft(), glass.bottomLeft());
    glassFill.setColorAt(0, screen.glassTop);
    glassFill.setColorAt(1, screen.glassBottom);
    painter.fillPath(glassPath, glassFill);

    // The glass lies below the bezel: its upper edge is shaded, its lower edge catches light.
    QImage inner = layer(size, scale);
    {
        QPainter p(&inner);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        QPainterPath frame;
        frame.addRect(QRectF(QPointF(0, 0), size));
        // Fills everything except a copy of the glass moved down 1.8 points. The glass starts at y
        // 7 and the hole at 8.8, so a dark strip remains along the upper edge, which the blur then
        // softens.
        p.fillPath(frame.subtracted(glassPath.translated(0, 1.8)), QColor(0, 0, 0, 120));
    }
    painter.save();
    // The blurred frame covers the bezel as well, so without this clip the shade would darken the
    // whole border.
    painter.setClipPath(glassPath);
    painter.drawImage(QRectF(QPointF(0, 0), size), blurred(inner, 1.6 * scale));
    painter.restore();
    painter.strokePath(glassPath, QPen(QColor(0, 0, 0, 90), 0.8));
    QPainterPath lowerLip = roundedRect(glass.adjusted(-0.8, -0.8, 0.8, 0.8), screen.radius - 5);
    QLinearGradient lip(glass.topLeft(), glass.bottomLeft());
    // Clear down to 70% of the glass height, so the light line shows only around the lower part.
    lip.setColorAt(0.7, QColor(255, 255, 255, 0));
    lip.setColorAt(1, QColor(255, 255, 255, 90));
    painter.strokePath(lowerLip, QPen(QBrush(lip), 0.8));
}

namespace {

constexpr QPointF kCentre(kGlyphSide / 2, kGlyphSide / 2);
constexpr double kStroke = 2.6;

// Turns a line into the area it would cover, since glyphs are filled and never stroked when
// painted. Simplifying merges overlaps, which the default odd-even fill would otherwise show as
// holes.
QPainterPath stroked(const QPainterPath& path, double width = kStroke) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path).simplified();
}

QPainterPath line(QPointF from, QPointF to) {
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

QPainterPath dot(QPointF centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

struct Face {
    QRawFont font;
    double capHeight;
};

Face face(const QString& folder, const QString& file, double pixelSize) {
    // The pixel size acts as a size in points, because the resulting outlines are drawn through a
    // scaled painter.
    QRawFont font(folder + '/' + file, pixelSize);
    return {font, font.capHeight()};
}

// Text set on the glyph's centre line: centred by its ink across, by the capital height
// up and down (so that digits share one baseline), or by its ink for brackets.
QPainterPath text(const Face& face, const QString& string, bool centreInkVertically = false) {
    QPainterPath path;
    const QList<quint32> glyphs = face.font.glyphIndexesForString(string);
    const QList<QPointF> advances = face.font.advancesForGlyphIndexes(glyphs);
    QPointF pen;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Glyph outlines are relative to the baseline origin, so each one is shifted by the
        // advances of those before it.
        path.addPath(face.font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    const QRectF ink = path.boundingRect();
    // Capitals rise from the baseline to negative y, so a baseline half a capital height below the
    // centre balances them: a capital height of 20 puts it at 28 and the tops at 8. Ink centring
    // uses the bounding box instead.
    const double y =
        centreInkVertically ? kCentre.y() - ink.center().y() : kCentre.y() + face.capHeight / 2;
    return path.translated(kCentre.x() - ink.center().x(), y);
}

QPainterPath polygon(const QPolygonF& corners) {
    QPainterPath path;
    path.addPolygon(corners);
    // Closing matters when the polygon is stroked: the last corner then gets a round join like the
    // others, not two loose ends.
    path.closeSubpath();
    return path;
}

// An x of two strokes reaching `reach` from the centre along each axis.
QPainterPath cross(QPointF centre, double reach, double width = kStroke) {
    return stroked(line(centre + QPointF(-reach, -reach), centre + QPointF(reach, reach)), width)
        .united(
            stroked(line(centre + QPointF(-reach, reach), centre + QPointF(reach, -reach)), width));
}

QPainterPath speaker() {
    const QPainterPath body =
        polygon({{6.5, 14.2}, {11, 14.2}, {17, 9}, {17, 27}, {11, 21.8}, {6.5, 21.8}});
    // The added stroke rounds the corners and grows the body by 0.8 points on each side.
    return body.united(stroked(body, 1.6));
}

QPainterPath gear() {
    QPainterPath shape = dot(kCentre, 9);
    for (int tooth = 0; tooth < 8; ++tooth) {
        QPainterPath rect;
        // Each tooth is drawn around the origin, from 7 to 13 points above it. It overlaps the
        // disc of radius 9 by 2 points, so the union leaves no gap at the curved rim.
        rect.addRoundedRect(QRectF(-2.5, -13, 5, 6), 1.2, 1.2);
        QTransform turn;
        turn.translate(kCentre.x(), kCentre.y());
        // Qt applies the later call first, so a tooth turns about the origin and only then moves
        // to the centre. Eight steps of 45 degrees close the circle.
        turn.rotate(tooth * 45.0);
        shape = shape.united(turn.map(rect));
    }
    return shape.subtracted(dot(kCentre, 4.2)).simplified();
}

QPainterPath history() {
    const QPointF centre(19, 18);
    const double radius = 10.5;
    QPainterPath arc;
    arc.arcMoveTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 200);
    // Qt measures angles counterclockwise from three o'clock, so a sweep of -300 runs clockwise
    // from 200 to 260 degrees and leaves a 60 degree gap at the lower left.
    arc.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 200, -300);
    QPainterPath hands;
    hands.moveTo(centre.x(), centre.y() - 6);
    hands.lineTo(centre);
    hands.lineTo(centre.x() + 4.2, centre.y() + 2.8);
    QPainterPath shape = stroked(arc, 2.3).united(stroked(hands, 2.3));
    // An arrow head at the open end, turning the circle back in time.
    const double start = 200 * M_PI / 180;
    // The sine is subtracted because y grows downwards while Qt's arc angles grow upwards; this
    // gives about (9.1, 21.6), the point where the arc begins.
    const QPointF tip(centre.x() + radius * std::cos(start), centre.y() - radius * std::sin(start));
    const QPainterPath head =
        polygon({tip + QPointF(-4.2, -3.2), tip + QPointF(2.8, -3.0), tip + QPointF(-1.2, 4.0)});
    return shape.united(head.united(stroked(head, 1.0))).simplified();
}

QPainterPath backspace() {
    const QPainterPath tag = polygon({{6, 18}, {13, 10}, {30, 10}, {30, 26}, {13, 26}});
    // The cross is centred at x 21.5, midway between 13 and 30, so it sits in the tag's
    // rectangular part and not in its point.
    return stroked(tag, 2.2).united(cross(QPointF(21.5, 18), 3.6, 2.3));
}

} // namespace

QPainterPath glyphPath(const QString& word, const QString& fontFolder) {
    static const char* const digits[] = {"zero", "one", "two",   "three", "four",
                                         "five", "six", "seven", "eight", "nine"};
    const Face digitFace = face(fontFolder, QStringLiteral("Inter-Medium.otf"), 28);
    for (int d = 0; d < 10; ++d) {
        // The position in the table is the digit's value, so the order of the words must not
        // change.
        if (word == QLatin1String(digits[d]))
            return text(digitFace, QString::number(d));
    }
    const double half = 8.5;
    const QPointF c = kCentre;
    if (word == "plus")
        return stroked(line(c - QPointF(half, 0), c + QPointF(half, 0)))
            .united(stroked(line(c - QPointF(0, half), c + QPointF(0, half))));
    if (word == "subtract")
        return stroked(line(c - QPointF(half, 0), c + QPointF(half, 0)));
    if (word == "multiply")
        return cross(c, 6.3);
    if (word == "divide")
        return stroked(line(c - QPointF(half, 0), c + QPointF(half, 0)))
            .united(dot(c - QPointF(0, 6.4), 2.0))
            .united(dot(c + QPointF(0, 6.4), 2.0));
    if (word == "enter")
        return stroked(line(c + QPointF(-half, -4.2), c + QPointF(half, -4.2)))
            .united(stroked(line(c + QPointF(-half, 4.2), c + QPointF(half, 4.2))));
    // The dot's lowest point falls at half a capital height below the centre, which is the digits'
    // baseline.
    if (word == "point")
        return dot(QPointF(c.x(), c.y() + digitFace.capHeight / 2 - 2.9), 2.9);
    if (word == "percent")
        return text(face(fontFolder, QStringLiteral("Inter-Medium.otf"), 26), "%");
    if (word == "ac")
        return text(face(fontFolder, QStringLiteral("Inter-SemiBold.otf"), 19), "AC");
    if (word == "leftpair" || word == "rightpair")
        return text(face(fontFolder, QStringLiteral("Inter-SemiBold.otf"), 27),
                    word == "leftpair" ? "(" : ")", true);
    if (word == "backspace")
        return backspace();
    if (word == "sound") {
        const QPointF o(17, 18);
        QPainterPath waves;
        for (double radius : {5.5, 10.0}) {
            const QRectF box(o.x() - radius, o.y() - radius, 2 * radius, 2 * radius);
            // Starting at -42 and sweeping 84 degrees makes each wave symmetric about the
            // horizontal. Moving to the start first keeps the two arcs separate, with no line
            // joining them.
            waves.arcMoveTo(box, -42);
            waves.arcTo(box, -42, 84);
        }
        return speaker().united(stroked(waves, 2.2)).translated(-1.5, 0);
    }
    // Uses the same shift as the glyph with waves, so the speaker stands in the same place in both
    // pictures.
    if (word == "sound_off")
        return speaker().united(cross(QPointF(25.5, 18), 3.8, 2.3)).translated(-1.5, 0);
    if (word == "settings")
        return gear();
    // The clock is drawn around x 19; the shift brings its circle back to the centre at 18.
    if (word == "history")
        return history().translated(-1, 0);
    return {};
}

void paintGlyph(QPainter& painter, const QPainterPath& path, const QColor& color, bool light) {
    // The offset copy goes first and the glyph covers most of it, leaving a thin rim at the lower
    // edges. The flag is not derived from the colour, so callers must keep the two in step.
    painter.fillPath(path.translated(0, light ? 1 : 0.8),
                     light ? QColor(0, 0, 0, 70) : QColor(255, 255, 255, 150));
    painter.fillPath(path, color);
}

} // namespace art
