/*
 * Builds one table row out of child labels, an image and a strip of action buttons, and turns
 * mouse and key input into calls on the owning table. Geometry flows from layoutCell(), which
 * places the content and the strip from the revealed width, down to layoutContent(), which a
 * subclass may replace; the accessory, highlight and separator are painted instead. A press ends
 * as a tap, a long press or a sideways drag, kept apart by shared flags. Delayed callbacks carry a
 * generation number, so one outdated by a later press or selection change does nothing.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {

constexpr int kMargin = 16;
constexpr int kAccessoryWidth = 32;
// A drag must go further than this sideways, and further sideways than up or down, to reveal the
// actions: 12 across and 5 down does, 12 across and 15 down does not.
constexpr int kDragThreshold = 10;
const QColor kHighlight(209, 209, 214);

} // namespace

// The labels and the image are children of content_, so they slide with it when actions are
// revealed. This relies on content_ being declared before them in the class, since members are
// initialised in declaration order.
TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), style_(style), reuseIdentifier_(reuseIdentifier),
      content_(new QWidget(this)), text_(new Label(content_)), detail_(new Label(content_)),
      image_(new ImageView(content_)), actionsStrip_(new QWidget(this)) {
    text_->setFont(Font::system(17));
    text_->setTextColor(Colors::label());
    detail_->setFont(Font::system(style == Style::Subtitle ? 12 : 17));
    detail_->setTextColor(style == Style::Subtitle ? Colors::label() : Colors::secondaryLabel());
    detail_->setVisible(style != Style::Default);
    detail_->setTextAlignment(style == Style::Value1 ? Qt::AlignRight : Qt::AlignLeft);
    image_->setContentMode(ImageView::ContentMode::AspectFit);
    actionsStrip_->hide();
    Accessibility::install();
    // Reached by Tab and the arrow keys; a click leaves the focus where it is, so that typed
    // keys keep going where they went.
    setFocusPolicy(Qt::TabFocus);
    // During construction this reaches the base layoutContent(), even for a subclass that
    // overrides it; the override first runs at a later layout, such as a resize.
    layoutCell();
}

void TableViewCell::setAccessoryType(AccessoryType type) {
    accessory_ = type;
    layoutCell();
    update();
}

void TableViewCell::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void TableViewCell::setSelected(bool selected, bool animated) {
    const bool wasSelected = selected_;
    selected_ = selected;
    // Outdates the timer of an earlier deselection, which would otherwise end a newer fade too
    // soon. Every call also ends a running fade, so deselecting twice drops the highlight at once.
    ++fadeGeneration_;
    fading_ = false;
    // A deselected row lets its highlight go over a short moment.
    if (wasSelected && !selected && animated) {
        // The highlight stays at full strength until the timer clears this flag. The guarded
        // pointer covers a cell destroyed in the meantime.
        fading_ = true;
        QPointer<TableViewCell> self(this);
        Scheduler::shared().runAfter(TableView::kDeselectSeconds,
                                     [self, generation = fadeGeneration_] {
                                         if (self && self->fadeGeneration_ == generation) {
                                             self->fading_ = false;
                                             self->update();
                                         }
                                     });
    }
    update();
}

void TableViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    update();
}

bool TableViewCell::canPerformAction(const QString&) {
    return false;
}

void TableViewCell::performAction(const QString&) {}

// The texts, image, accessory and background stay as the last row left them, so whoever fills the
// cell next has to set them again. The buttons go before reveal(0), whose layout walks the button
// list.
void TableViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
    discardActionButtons();
    reveal(0);
}

void TableViewCell::discardActionButtons() {
    // The row may be reloaded by the action of one of them, while it handles its click.
    for (Button* button : actionButtons_)
        View::discard(button);
    actionButtons_.clear();
}

int TableViewCell::accessoryWidth() const {
    return accessory_ == AccessoryType::None ? 0 : kAccessoryWidth;
}

// The content and the strip are moved by the layout, but the accessory is painted at an offset
// taken from revealed_, so a repaint is needed as well.
void TableViewCell::reveal(int width) {
    revealed_ = qMax(0, width);
    actionsStrip_->setVisible(revealed_ > 0);
    layoutCell();
    update();
}

// With a row 320 wide, an accessory and 60 revealed, the content runs from -60 to 228, the
// accessory is painted from 228 and the strip starts at 260.
void TableViewCell::layoutCell() {
    content_->setGeometry(-revealed_, 0, width() - accessoryWidth(), height());
    actionsStrip_->setGeometry(width() - revealed_, 0, revealed_, height());
    int total = 0;
    for (Button* button : actionButtons_)
        total += button->width();
    // The buttons stand at the row's right edge and come into view from the left.
    int x = revealed_ - total;
    // Two buttons of 80 with 60 revealed start at -100 and -20, so the last one ends at the
    // strip's right edge and shows first.
    for (Button* button : actionButtons_) {
        button->setGeometry(x, 0, button->width(), height());
        x += button->width();
    }
    layoutContent();
}

void TableViewCell::layoutContent() {
    const int w = content_->width();
    const int h = content_->height();
    int x = kMargin;
    image_->setVisible(!image_->image().isNull());
    if (!image_->image().isNull()) {
        const QSize natural = image_->image().size().toSize();
        // Shrinks a tall image to leave 4 pixels above and below, and never enlarges one. In a row
        // 44 high, a 60 by 72 image becomes 30 by 36.
        const QSize size = natural.scaled(QSize(natural.width(), qMin(natural.height(), h - 8)),
                                          Qt::KeepAspectRatio);
        image_->setGeometry(x, (h - size.height()) / 2, size.width(), size.height());
        x += size.width() + kMargin;
    }
    const int available = qMax(0, w - x - kMargin);
    switch (style_) {
    case Style::Default:
        text_->setGeometry(x, 0, available, h);
        break;
    case Style::Value1: {
        // The detail takes at most half the room, and the gap of 8 exists only when it has text.
        // In a content width of 320 without an image, 288 are available: a detail wanting 200 gets
        // 144 and the text 136.
        const int detailWidth =
            detail_->text().isEmpty() ? 0 : qMin(detail_->sizeHint().width(), available / 2);
        text_->setGeometry(x, 0, qMax(0, available - detailWidth - (detailWidth ? 8 : 0)), h);
        detail_->setGeometry(w - kMargin - detailWidth, 0, detailWidth, h);
        break;
    }
    case Style::Subtitle:
        // Integer division may leave a pixel unused at the bottom: a height of 44 gives 24 and 19.
        text_->setGeometry(x, 0, available, h * 11 / 20);
        detail_->setGeometry(x, h * 11 / 20, available, h * 9 / 20);
        break;
    }
}

void TableViewCell::resizeEvent(QResizeEvent*) {
    layoutCell();
}

void TableViewCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_.alpha() > 0)
        painter.fillRect(rect(), background_);
    // Painted over the background but before the accessory and separator, which therefore stay
    // visible on a highlighted row.
    if (selected_ || highlighted_ || fading_)
        painter.fillRect(rect(), kHighlight);
    if (accessory_ != AccessoryType::None) {
        const QRect area(width() - kAccessoryWidth - revealed_, 0, kAccessoryWidth - 8, height());
        painter.setRenderHint(QPainter::Antialiasing);
        if (accessory_ == AccessoryType::Checkmark) {
            painter.setPen(QPen(Colors::tint(), 2));
            const QPointF c = area.center();
            painter.drawPolyline(
                QPolygonF{c + QPointF(-6, 0), c + QPointF(-2, 5), c + QPointF(6, -6)});
        } else {
            painter.setPen(QPen(QColor(196, 196, 199), 2));
            const QPointF c = area.center() + QPointF(4, 0);
            painter.drawPolyline(QPolygonF{c + QPointF(-4, -6), c, c + QPointF(-4, 6)});
        }
    }
    if (separator_)
        painter.fillRect(QRect(separatorInset_, height() - 1, width() - separatorInset_, 1),
                         Colors::separator());
}

void TableViewCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressAt_ = event->position().toPoint();
    pressed_ = true;
    swiping_ = false;
    longPressed_ = false;
    // A drag on a row already open continues from its current width instead of jumping shut.
    revealStart_ = revealed_;
    setHighlighted(revealed_ == 0 && (!table_ || table_->allowsSelection()));
    QPointer<TableViewCell> self(this);
    Scheduler::shared().runAfter(
        TableView::kLongPressSeconds, [self, generation = ++pressGeneration_] {
            // The press may have ended, become a drag or been followed by another within the
            // delay; the generation tells a second press from the one that started this timer.
            if (!self || !self->pressed_ || self->swiping_ || self->pressGeneration_ != generation)
                return;
            // Set before the table is told, so that the release that follows does not also count
            // as a tap.
            self->longPressed_ = true;
            self->setHighlighted(false);
            if (self->table_)
                self->table_->cellLongPressed(self);
        });
}

void TableViewCell::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_)
        return;
    const QPoint moved = event->position().toPoint() - pressAt_;
    if (!swiping_ && qAbs(moved.x()) > kDragThreshold && qAbs(moved.x()) > qAbs(moved.y())) {
        swiping_ = true;
        setHighlighted(false);
        if (table_)
            table_->cellRevealStarted(this);
    }
    if (!swiping_)
        return;
    // Summed after cellRevealStarted(), so buttons put in place during that call count. Without
    // buttons the limit is 0 and the row does not move.
    int full = 0;
    for (Button* button : actionButtons_)
        full += button->width();
    reveal(qBound(0, revealStart_ - moved.x(), full));
}

void TableViewCell::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_)
        return;
    pressed_ = false;
    // A drag never ends as a tap. With actions 160 wide, letting go at 90 opens them fully, while
    // exactly 80 closes them.
    if (swiping_) {
        int full = 0;
        for (Button* button : actionButtons_)
            full += button->width();
        // A drag past half the actions' width leaves them open.
        reveal(revealed_ * 2 > full ? full : 0);
        if (revealed_ == 0 && table_)
            table_->setEditing(false, false);
        return;
    }
    setHighlighted(false);
    // Leaving the row before letting go cancels the tap. The call comes last because the row may
    // be gone once the table has handled it.
    if (!longPressed_ && rect().contains(event->position().toPoint()) && table_)
        table_->cellTapped(this);
}

void TableViewCell::activate() {
    if (table_)
        table_->cellTapped(this);
}

void TableViewCell::showMenu() {
    if (table_)
        table_->showContextMenu(this, mapToGlobal(rect().center()));
}

bool TableViewCell::isActivatable() const {
    return table_ && table_->allowsSelection();
}

bool TableViewCell::hasMenu() const {
    const auto indexPath = table_ ? table_->indexPathForCell(this) : std::nullopt;
    if (!indexPath)
        return false;
    TableViewDelegate* delegate = table_->delegate_;
    return !table_->rowActionsForRowAtIndexPath(*indexPath).isEmpty() ||
           (delegate && delegate->shouldShowMenuForRowAtIndexPath(table_, *indexPath));
}

QStringList TableViewCell::texts() const {
    QStringList texts;
    const auto add = [&](const Label* label) {
        // Visibility is asked relative to the cell, so a label hidden on purpose is left out,
        // while one in a table not on screen still counts. Repeated texts are listed once.
        if (label->isVisibleTo(this) && !label->text().isEmpty() && !texts.contains(label->text()))
            texts.append(label->text());
    };
    add(text_);
    add(detail_);
    // The search covers nested labels of custom rows, and finds the two built-in ones again, hence
    // the check below.
    for (const Label* label : content_->findChildren<Label*>())
        if (label != text_ && label != detail_)
            add(label);
    return texts;
}

void TableViewCell::keyPressEvent(QKeyEvent* event) {
    if (!table_) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        table_->moveFocus(this, event->key() == Qt::Key_Down ? 1 : -1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        return;
    case Qt::Key_F10:
        // Only Shift alone counts; F10 with other modifiers is ignored like an unhandled key,
        // which lets the parent widget have it.
        if (event->modifiers() == Qt::ShiftModifier) {
            showMenu();
            return;
        }
        break;
    default:
        break;
    }
    event->ignore();
}

void TableViewCell::contextMenuEvent(QContextMenuEvent* event) {
    // The menu key opens it under the row, wherever the mouse pointer is.
    if (event->reason() == QContextMenuEvent::Keyboard)
        showMenu();
    else if (table_)
        table_->showContextMenu(this, event->globalPos());
}

} // namespace platform
