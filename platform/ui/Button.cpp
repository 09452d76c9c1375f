#include "platform/ui/Button.h"

#include "platform/ui/Colors.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

namespace platform {

namespace {

// Room kept free on each side of a title that has to shrink.
constexpr double kTitleMargin = 4;

} // namespace

Button::Button(QWidget* parent) : QAbstractButton(parent) {
    titleColors_.insert(Normal, Colors::tint());
    // A tap leaves the keyboard focus where it was: the focus is on a button only where the
    // person moved it, so that Enter means that button there and nowhere else.
    setFocusPolicy(Qt::TabFocus);
}

template <typename T> T Button::forState(const QHash<int, T>& table, int state) const {
    if (auto found = table.constFind(state); found != table.constEnd())
        return *found;
    // A combined state falls back to its highlighted, then selected part, then to normal.
    for (int part : {Highlighted, Selected, Disabled})
        if ((state & part) && table.contains(part))
            return table.value(part);
    return table.value(Normal);
}

void Button::setTitle(const QString& title, int state) {
    titles_.insert(state, title);
    if (state == Normal) {
        // Read and pressed as shown: Qt takes an "&" in a button's text for the mark of an
        // Alt shortcut and drops it from the name a screen reader reads.
        if (accessibleName().isEmpty() || accessibleName() == text())
            setAccessibleName(title);
        setText(title);
        setShortcut(QKeySequence());
    }
    updateGeometry();
    update();
}

QString Button::currentTitle() const {
    return forState(titles_, this->state());
}

void Button::setTitleColor(const QColor& color, int state) {
    titleColors_.insert(state, color);
    update();
}

QColor Button::titleColor(int state) const {
    return titleColors_.value(state);
}

void Button::setImage(const Image& image, int state) {
    images_.insert(state, image);
    updateGeometry();
    update();
}

Image Button::image(int state) const {
    return images_.value(state);
}

Image Button::currentImage() const {
    return forState(images_, state());
}

void Button::setBackgroundImage(const Image& image, int state) {
    backgroundImages_.insert(state, image);
    update();
}

Image Button::backgroundImage(int state) const {
    return backgroundImages_.value(state);
}

void Button::setTitleFont(const QFont& font) {
    setFont(font);
    updateGeometry();
}

void Button::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void Button::setCornerRadius(double radius) {
    radius_ = radius;
    update();
}

void Button::setBorderWidth(double width) {
    borderWidth_ = width;
    update();
}

void Button::setBorderColor(const QColor& color) {
    border_ = color;
    update();
}

void Button::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    update();
}

void Button::setImageScale(double scale) {
    imageScale_ = scale;
    update();
}

void Button::setSelected(bool selected) {
    selected_ = selected;
    update();
}

int Button::state() const {
    return (highlighted_ ? Highlighted : 0) | (isEnabled() ? 0 : Disabled) |
           (selected_ ? Selected : 0);
}

// A glyph larger than the button is scaled down to fit, keeping its shape.
QSizeF Button::glyphSize() const {
    QSizeF glyph = currentImage().size() * imageScale_;
    if (glyph.width() > width() || glyph.height() > height())
        glyph.scale(size(), Qt::KeepAspectRatio);
    return glyph;
}

QFont Button::displayedTitleFont() const {
    const QString title = currentTitle();
    const QFont own = font();
    const double room = width() - glyphSize().width() - 2 * kTitleMargin;
    const double natural = QFontMetricsF(own).horizontalAdvance(title);
    if (title.isEmpty() || natural <= room)
        return own;
    // Fonts are sized in points or in pixels; either shrinks the same way.
    const auto scaled = [&own](double scale) {
        QFont font = own;
        if (own.pixelSize() > 0)
            font.setPixelSize(std::max(1, int(own.pixelSize() * scale)));
        else
            font.setPointSizeF(own.pointSizeF() * scale);
        return font;
    };
    // Sizes step unevenly, so the first guess is checked and made smaller where needed.
    double scale = std::max(kMinimumTitleScale, room / natural);
    QFont fitted = scaled(scale);
    while (scale > kMinimumTitleScale && QFontMetricsF(fitted).horizontalAdvance(title) > room) {
        scale = std::max(kMinimumTitleScale, scale - 0.02);
        fitted = scaled(scale);
    }
    return fitted;
}

double Button::displayedTitleWidth() const {
    const QString title = currentTitle();
    return title.isEmpty() ? 0 : QFontMetricsF(displayedTitleFont()).horizontalAdvance(title);
}

QSize Button::sizeHint() const {
    const QSizeF imageSize = currentImage().size();
    const QSize text = fontMetrics().size(Qt::TextSingleLine, currentTitle());
    return QSize(qRound(imageSize.width()) + text.width() + 12,
                 qMax(qRound(imageSize.height()), text.height()) + 12);
}

void Button::followDown() {
    if (isDown() != highlighted_)
        setHighlighted(isDown());
}

bool Button::withPaintDeferred(const std::function<void()>& handle) {
    // QAbstractButton repaints at once on press and release, and waits on the display each
    // time; held back here, the new look goes out with the next frame, together with what the
    // key changed elsewhere.
    setUpdatesEnabled(false);
    // The click's action may close the screen the button stands on and delete the button;
    // then nothing of it is touched again.
    const QPointer<Button> alive(this);
    // Nor does a button without updates ask for the place it leaves to be drawn again when
    // the action hides, moves or deletes it (a bar whose items change); its parent is asked.
    const QPointer<QWidget> parent = parentWidget();
    const QRect place = geometry();
    const bool shown = isVisible();
    handle();
    if (shown && parent &&
        (!alive || !isVisible() || parentWidget() != parent || geometry() != place))
        parent->update(place);
    if (!alive)
        return false;
    setUpdatesEnabled(true);
    return true;
}

void Button::mousePressEvent(QMouseEvent* event) {
    if (withPaintDeferred([&] { QAbstractButton::mousePressEvent(event); }))
        followDown();
}

void Button::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    followDown();
}

void Button::mouseReleaseEvent(QMouseEvent* event) {
    if (withPaintDeferred([&] { QAbstractButton::mouseReleaseEvent(event); }))
        followDown();
}

void Button::keyPressEvent(QKeyEvent* event) {
    handleKey(event);
}

void Button::keyReleaseEvent(QKeyEvent* event) {
    handleKey(event);
}

void Button::handleKey(QKeyEvent* event) {
    const QPointer<Button> alive(this);
    const auto handle = [this](QKeyEvent* key) {
        if (key->type() == QEvent::KeyPress)
            QAbstractButton::keyPressEvent(key);
        else
            QAbstractButton::keyReleaseEvent(key);
    };
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Down on the press, clicked on the release, as Space does.
        QKeyEvent space(event->type(), Qt::Key_Space, event->modifiers(), QStringLiteral(" "),
                        event->isAutoRepeat());
        handle(&space);
        event->setAccepted(space.isAccepted());
    } else {
        handle(event);
    }
    // The click's action may have taken the button away.
    if (alive)
        followDown();
}

void Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = QRectF(rect()).adjusted(borderWidth_ / 2, borderWidth_ / 2,
                                                  -borderWidth_ / 2, -borderWidth_ / 2);
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius_, radius_);
    if (background_.alpha() > 0)
        painter.fillPath(shape, background_);
    if (radius_ > 0)
        painter.setClipPath(shape);
    forState(backgroundImages_, state()).draw(painter, rect());
    painter.setClipping(false);
    if (borderWidth_ > 0 && border_.alpha() > 0) {
        painter.setPen(QPen(border_, borderWidth_));
        painter.drawPath(shape);
    }

    const Image image = currentImage();
    const QString title = currentTitle();
    const QSizeF glyph = glyphSize();
    const QFont titleFont = displayedTitleFont();
    const QStaticText& laidOut = titleLayout_.get(title, titleFont);
    const double textWidth = title.isEmpty() ? 0 : laidOut.size().width();
    // Image and title side by side, centred together.
    double x = (width() - glyph.width() - textWidth) / 2;
    if (!image.isNull()) {
        image.draw(painter, QRectF(QPointF(x, (height() - glyph.height()) / 2), glyph));
        x += glyph.width();
    }
    if (!title.isEmpty()) {
        painter.setPen(forState(titleColors_, state()));
        painter.setFont(titleFont);
        painter.drawStaticText(QPointF(x, (height() - laidOut.size().height()) / 2), laidOut);
    }
}

} // namespace platform
