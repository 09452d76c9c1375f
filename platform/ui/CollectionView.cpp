/*
 * Lays out items in sections as rows of cells inside a scroll area, and turns taps and keys on
 * those cells into selection and focus moves. A reload asks the data source for cells and keeps
 * them by index path; the layout pass that follows computes a frame per item and places the cells.
 * A resize repeats only the layout pass. Cells hold a pointer back to their collection and report
 * taps and arrow keys to it, and the collection finds the index path by looking the cell up.
 */
#include "platform/ui/CollectionView.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/View.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

CollectionViewCell::CollectionViewCell(QWidget* parent) : QWidget(parent) {
    Accessibility::install();
    // Reached by Tab and the arrow keys; a click leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);
}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
}

void CollectionViewCell::prepareForReuse() {
    setSelected(false);
}

void CollectionViewCell::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void CollectionViewCell::mouseReleaseEvent(QMouseEvent* event) {
    // Qt keeps sending the mouse to the widget that was pressed, so a release outside arrives here
    // too and must be tested against the cell's bounds.
    const bool tapped = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (tapped && collection_)
        collection_->itemTapped(this);
}

void CollectionViewCell::activate() {
    if (collection_)
        collection_->itemTapped(this);
}

void CollectionViewCell::keyPressEvent(QKeyEvent* event) {
    // The collection is set when a reload places the cell; until then keys pass on to the parent.
    if (!collection_) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        collection_->moveFocus(this, event->key());
        // The key counts as handled even when there is no cell to move to, so the scroll area does
        // not scroll on it.
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        return;
    default:
        event->ignore();
    }
}

QSizeF CollectionViewDelegate::sizeForItemAtIndexPath(CollectionView* collectionView,
                                                      const IndexPath&) {
    return collectionView->itemSize();
}

CollectionView::CollectionView(QWidget* parent) : QScrollArea(parent), canvas_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutItems() sizes the canvas itself; a resizable widget would be fitted to the viewport
    // instead.
    setWidgetResizable(false);
    setWidget(canvas_);
    // The items take the focus, not the grid around them.
    setFocusPolicy(Qt::NoFocus);
}

void CollectionView::setBackgroundColor(const QColor& color) {
    View::setBackgroundColor(viewport(), color);
    View::setBackgroundColor(this, color);
}

void CollectionView::registerCell(const QString& identifier,
                                  std::function<CollectionViewCell*()> factory) {
    pool_.registerFactory(identifier, std::move(factory));
}

CollectionViewCell* CollectionView::dequeueReusableCell(const QString& identifier) {
    return pool_.dequeue(identifier);
}

void CollectionView::reloadData() {
    // The old cells go back before the data source is asked for new ones, as it may dequeue them
    // while answering.
    for (const auto& [indexPath, cell] : cells_)
        pool_.recycle(cell);
    cells_.clear();
    frames_.clear();
    const int sections = dataSource_ ? dataSource_->numberOfSectionsInCollectionView(this) : 0;
    for (int s = 0; s < sections; ++s) {
        const int items = dataSource_->numberOfItemsInSection(this, s);
        for (int i = 0; i < items; ++i) {
            const IndexPath indexPath{s, i};
            CollectionViewCell* cell = dataSource_->cellForItemAtIndexPath(this, indexPath);
            // An item without a cell still gets a frame and its room in the row, because
            // layoutItems() counts the data source's items.
            if (!cell)
                continue;
            pool_.take(cell);
            cell->setParent(canvas_);
            cell->collection_ = this;
            // Changing the parent hides a widget, so showing it has to come last.
            cell->show();
            cells_[indexPath] = cell;
        }
    }
    layoutItems();
}

void CollectionView::layoutItems() {
    const double width = viewport()->width();
    const double available = width - inset_.left() - inset_.right();
    double y = 0;
    frames_.clear();
    const int sections = dataSource_ ? dataSource_->numberOfSectionsInCollectionView(this) : 0;
    for (int s = 0; s < sections; ++s) {
        y += inset_.top();
        const int items = dataSource_->numberOfItemsInSection(this, s);
        int i = 0;
        while (i < items) {
            // Gather one row: as many items as fit with the minimum spacing between them.
            std::vector<QSizeF> sizes;
            double used = 0;
            for (; i < items; ++i) {
                const QSizeF size =
                    delegate_ ? delegate_->sizeForItemAtIndexPath(this, {s, i}) : itemSize_;
                const double needed = used + (sizes.empty() ? 0 : interitem_) + size.width();
                // The first item is taken even when it is too wide; otherwise the row would stay
                // empty and the outer loop never end. With 340 available, spacing 10 and items 100
                // wide, the row grows 100, 210, 320; a fourth would need 430 and starts the next
                // row. The small tolerance keeps rounding from breaking an exactly full row.
                if (!sizes.empty() && needed > available + 0.001)
                    break;
                used = needed;
                sizes.push_back(size);
            }
            double rowHeight = 0;
            double widths = 0;
            for (const QSizeF& size : sizes) {
                rowHeight = qMax(rowHeight, size.height());
                widths += size.width();
            }
            const int count = static_cast<int>(sizes.size());
            // Leftover width is shared between the items, so the row touches both insets: three
            // items of 100 in 340 get gaps of 20, and a last row of two gets 140. A single item is
            // centred instead.
            const double gap = count > 1 ? (available - widths) / (count - 1) : 0;
            double x = inset_.left() + (count == 1 ? (available - widths) / 2 : 0);
            for (int k = 0; k < count; ++k) {
                // By now i is one past the row's last item.
                const int item = i - count + k;
                const QSizeF& size = sizes[k];
                const QRectF frame(x, y + (rowHeight - size.height()) / 2, size.width(),
                                   size.height());
                // Only the stored frame is rounded; x stays fractional, so rounding errors do not
                // add up along the row.
                frames_[{s, item}] = frame.toRect();
                if (auto cell = cells_.find({s, item}); cell != cells_.end())
                    cell->second->setGeometry(frame.toRect());
                x += size.width() + gap;
            }
            // Line spacing stands only between rows of one section; sections are separated by
            // their insets.
            y += rowHeight + (i < items ? line_ : 0);
        }
        y += inset_.bottom();
    }
    canvas_->resize(static_cast<int>(width), static_cast<int>(std::ceil(y)));
    verticalScrollBar()->setRange(0, qMax(0, canvas_->height() - viewport()->height()));
    View::arrangeInReadingOrder(canvas_);
}

void CollectionView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    layoutItems();
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const {
    auto found = cells_.find(indexPath);
    return found == cells_.end() ? nullptr : found->second;
}

QRect CollectionView::frameForItemAtIndexPath(const IndexPath& indexPath) const {
    auto found = frames_.find(indexPath);
    return found == frames_.end() ? QRect() : found->second;
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool) {
    if (CollectionViewCell* cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(false);
}

void CollectionView::moveFocus(CollectionViewCell* from, int key) {
    const auto at = std::find_if(cells_.begin(), cells_.end(),
                                 [from](const auto& entry) { return entry.second == from; });
    if (at == cells_.end())
        return;
    const QRect origin = frameForItemAtIndexPath(at->first);
    const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    // Left and right go to the neighbour in the items' order; up and down to the item of the
    // nearest row in that direction whose centre is closest across.
    CollectionViewCell* best = nullptr;
    // Moves run on across sections. The first item has nothing before it, so end() stands for no
    // neighbour there.
    if (across) {
        auto next = at;
        if (forward)
            ++next;
        else if (next != cells_.begin())
            --next;
        else
            next = cells_.end();
        best = next == cells_.end() || next == at ? nullptr : next->second;
    } else {
        std::pair<int, int> nearest{INT_MAX, INT_MAX};
        for (const auto& [indexPath, cell] : cells_) {
            const QRect frame = frameForItemAtIndexPath(indexPath);
            const int down = frame.center().y() - origin.center().y();
            const int distance = forward ? down : -down;
            // Skips cells on the wrong side and those sharing some height with the starting cell,
            // which belong to its row even if their centres differ.
            if (distance <= 0 || (frame.top() <= origin.bottom() && frame.bottom() >= origin.top()))
                continue;
            // Pairs compare the vertical distance first: going down from centre (50, 50), (60,
            // 150) scores {100, 10} and beats both (160, 150) with {100, 110} and (50, 250) with
            // {200, 0}.
            const std::pair<int, int> score{distance,
                                            qAbs(frame.center().x() - origin.center().x())};
            if (score < nearest) {
                nearest = score;
                best = cell;
            }
        }
    }
    if (!best)
        return;
    ensureWidgetVisible(best, 0, 0);
    best->setFocus(Qt::OtherFocusReason);
}

void CollectionView::itemTapped(CollectionViewCell* cell) {
    for (const auto& [indexPath, shown] : cells_)
        if (shown == cell) {
            // Selected before the delegate hears of it, so the delegate can deselect the item in
            // its callback. Other selected cells are left as they are.
            cell->setSelected(true);
            if (delegate_)
                delegate_->didSelectItemAtIndexPath(this, indexPath);
            // The delegate may have reloaded the data, which empties the map being walked, so the
            // loop must not go on.
            return;
        }
}

} // namespace platform
