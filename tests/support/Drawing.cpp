/*
 * Renders a widget into a device that paints nothing and notes the bounds of each text and shape
 * instead. QWidget::render sends the paint calls through QPainter to the engine, which maps them
 * with the transform and pen last reported to updateState. Device and engine write into the
 * Drawing by reference, so it must outlive them, as it does inside Drawing::of.
 */
#include "support/Drawing.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTextItem>
#include <QWidget>

#include <climits>

namespace {

// Takes every drawing call as it comes, transformed to the device, and keeps what it drew.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating missing ones, such as transforms, and so
    // altering the calls before they arrive.
    explicit RecordingEngine(Drawing& drawing)
        : QPaintEngine(QPaintEngine::AllFeatures), drawing_(drawing) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        // The flags tell which parts changed; the others keep their stored values for the draw
        // calls that follow.
        if (state.state() & DirtyTransform)
            transform_ = state.transform();
        if (state.state() & DirtyPen)
            pen_ = state.pen();
    }

    void drawTextItem(const QPointF& position, const QTextItem& item) override {
        // The position is the start of the baseline, so the box begins one ascent above it.
        const QRectF box(position.x(), position.y() - item.ascent(), item.width(),
                         item.ascent() + item.descent());
        drawing_.texts.append({item.text(), item.font(), transform_.mapRect(box)});
    }
    // Only the floating-point forms are overridden, because QPaintEngine converts the integer ones
    // and passes them on to these.
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i)
            shape(rects[i], false);
    }
    void drawLines(const QLineF* lines, int count) override {
        // A line may run left or upwards, which would give a negative width or height; normalizing
        // swaps the ends.
        for (int i = 0; i < count; ++i)
            shape(QRectF(lines[i].p1(), lines[i].p2()).normalized(), true);
    }
    void drawEllipse(const QRectF& rect) override { shape(rect, true); }
    void drawPath(const QPainterPath& path) override { shape(path.boundingRect(), true); }
    void drawPoints(const QPointF* points, int count) override {
        drawPolygon(points, count, PolylineMode);
    }
    // Fill rule and open or closed outline do not change the bounds, so the mode is ignored.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        shape(QPolygonF(QList<QPointF>(points, points + count)).boundingRect(), true);
    }
    void drawPixmap(const QRectF& rect, const QPixmap&, const QRectF&) override {
        shape(rect, false);
    }
    void drawImage(const QRectF& rect, const QImage&, const QRectF&,
                   Qt::ImageConversionFlags) override {
        shape(rect, false);
    }

private:
    void shape(const QRectF& bounds, bool stroked) {
        // Half of the pen falls outside the outline: a pen 2 wide around 10 by 10 gives 12 by 12.
        // This is added before mapping, so the pen scales with the transform, and a pen of width 0
        // adds nothing.
        const double half = stroked && pen_.style() != Qt::NoPen ? pen_.widthF() / 2 : 0;
        drawing_.shapes.append(transform_.mapRect(bounds.adjusted(-half, -half, half, half)));
    }

    Drawing& drawing_;
    QTransform transform_;
    QPen pen_;
};

// A device of the widget's size and resolution that only records.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(const QWidget* widget, Drawing& drawing) : widget_(widget), engine_(drawing) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return widget_->width();
        case PdmHeight:
            return widget_->height();
        case PdmWidthMM:
            return widget_->widthMM();
        case PdmHeightMM:
            return widget_->heightMM();
        // Using the widget's resolution gives fonts set in points the same pixel size here as in
        // the widget.
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return widget_->logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return widget_->logicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this ratio multiplied by its fixed scale, so this again means 1 and must
            // agree with the case above.
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            // The number of colours at 32 bits does not fit in an int, so the largest int stands
            // for it.
            return INT_MAX;
        }
        return 0;
    }

private:
    const QWidget* widget_;
    // Mutable because paintEngine() is const but has to hand out a pointer through which QPainter
    // changes the engine.
    mutable RecordingEngine engine_;
};

} // namespace

Drawing Drawing::of(QWidget* widget) {
    Drawing drawing;
    RecordingDevice device(widget, drawing);
    widget->render(&device);
    return drawing;
}
