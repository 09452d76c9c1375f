/*
 * Shows sections of rows in a scroll area, with cells only for the rows in view. computeLayout()
 * asks the data source and delegate for counts, titles and estimated heights, and
 * positionSections() turns them into pixel places. layoutVisibleRows() then measures the rows in
 * view, repeating until nothing moves, and places their cells. Scrolling comes back to that last
 * step; reloads and resizes start from the first. The map visible_ ties each placed cell to its
 * row, and taps, menus and focus moves look their row up there.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/LocalizedTexts.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Colors.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <utility>

namespace platform {

namespace {

constexpr int kActionPadding = 30;
constexpr int kActionMinimumWidth = 74;
constexpr char kDeleteTitle[] = "Delete";

} // namespace

TableViewHeaderFooterView::TableViewHeaderFooterView(QWidget* parent)
    : QWidget(parent), label_(new Label(this)) {
    label_->setFont(Font::system(13));
    label_->setTextColor(Colors::secondaryLabel());
    label_->setTextVerticalAlignment(Label::VerticalAlignment::Bottom);
}

void TableViewHeaderFooterView::resizeEvent(QResizeEvent*) {
    // The text stands 20 in from both sides and 6 above the lower edge; qMax keeps the size from
    // going negative while the view is still tiny.
    label_->setGeometry(20, 0, qMax(0, width() - 40), qMax(0, height() - 6));
}

// Unless overridden, each row gets the table's one row height, which is also the estimate, so
// measuring finds no difference and no per-row heights are stored.
double TableViewDelegate::heightForRowAtIndexPath(TableView* tableView, const IndexPath&) {
    return tableView->rowHeight();
}

double TableViewDelegate::heightForHeaderInSection(TableView* tableView, int) {
    return tableView->sectionHeaderHeight();
}

double TableViewDelegate::heightForFooterInSection(TableView* tableView, int) {
    return tableView->sectionFooterHeight();
}

TableView::TableView(Style style, QWidget* parent)
    : QScrollArea(parent), style_(style), canvas_(new QWidget),
      headerHeight_(style == Style::Grouped ? 38 : 28),
      footerHeight_(style == Style::Grouped ? 30 : 22) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // positionSections() sizes the canvas itself; a resizable widget would be stretched by the
    // scroll area instead.
    setWidgetResizable(false);
    setWidget(canvas_);
    // The rows take the focus, not the list around them.
    setFocusPolicy(Qt::NoFocus);
    // Has to follow setWidget(), which turns the filling on. With it off, the colour set on the
    // viewport shows between the rows, as liesOverOneColour() presumes when it begins its search
    // at the canvas's parent.
    canvas_->setAutoFillBackground(false);
    // The rows stand from the top: a row added at the end grows the canvas without repainting
    // the rows already drawn.
    canvas_->setAttribute(Qt::WA_StaticContents);
    setBackgroundColor(style == Style::Grouped ? Colors::systemGroupedBackground()
                                               : Colors::systemBackground());
}

TableView::~TableView() = default;

void TableView::registerCell(const QString& identifier, std::function<TableViewCell*()> factory) {
    pool_.registerFactory(identifier, std::move(factory));
}

TableViewCell* TableView::dequeueReusableCell(const QString& identifier) {
    return pool_.dequeue(identifier);
}

// Counts as of the last layout, not as the data source would answer now. A section out of range
// has 0 rows, which lets rectForRowAtIndexPath() and moveFocus() pass in any section number.
int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return sections_[section].rows.count();
}

void TableView::setSeparatorStyle(SeparatorStyle style) {
    separators_ = style == SeparatorStyle::SingleLine;
    // Only placed cells need the change; the others get the setting in placeRowsInView() when they
    // come into view.
    for (const auto& [indexPath, cell] : visible_) {
        cell->separator_ = separators_;
        cell->update();
    }
}

void TableView::setBackgroundColor(const QColor& color) {
    View::setBackgroundColor(viewport(), color);
    View::setBackgroundColor(this, color);
}

void TableView::setTableHeaderView(QWidget* view) {
    // Passing the same view again keeps it and only lays out anew, which is how a changed height
    // of the header is taken up.
    if (header_ && header_ != view)
        View::discard(header_);
    header_ = view;
    if (view)
        View::addSubview(canvas_, view);
    reloadData();
}

void TableView::setTableFooterView(QWidget* view) {
    if (footer_ && footer_ != view)
        View::discard(footer_);
    footer_ = view;
    if (view)
        View::addSubview(canvas_, view);
    reloadData();
}

void TableView::setContentInset(const QMargins& inset) {
    inset_ = inset;
    computeLayout();
    layoutVisibleRows();
}

QPoint TableView::contentOffset() const {
    return QPoint(0, verticalScrollBar()->value());
}

void TableView::reloadData() {
    // Noted before any cell is put aside, because a cell that hides loses the focus and its row
    // could no longer be told.
    const std::optional<FocusedPlace> focused = focusedPlace();
    // Walked apart from the list's own map, which nothing a hidden cell sets off can change then.
    // Put aside last row first: the pool hands cells out again from its end, so each row still
    // in view gets back its own cell, and the focus that is to return to a row's cell (from a
    // dialog the row opened) finds that row.
    const std::map<IndexPath, TableViewCell*> shown = std::exchange(visible_, {});
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        recycle(it->second);
    // Reset before the layout, so that the cells placed below come up unselected.
    selected_.reset();
    editing_.reset();
    computeLayout();
    layoutVisibleRows();
    refocus(focused);
}

// Replaces the cells of the given rows and keeps the others. The rows taken out of visible_ are
// the ones placeRowsInView() finds missing, so only for them, and for rows newly in view, is the
// data source asked for a cell. The selection stays, and is put on the new cell.
void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation) {
    const std::optional<FocusedPlace> focused = focusedPlace();
    for (const IndexPath& indexPath : indexPaths)
        if (auto leaving = visible_.extract(indexPath))
            recycle(leaving.mapped());
    computeLayout();
    layoutVisibleRows();
    refocus(focused);
    if (animation != RowAnimation::Fade)
        return;
    for (const IndexPath& indexPath : indexPaths)
        if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) {
            Animation::setAlpha(cell, 0);
            Animation::animate(Animation::kDefaultDuration,
                               [cell] { Animation::setAlpha(cell, 1); });
        }
}

void TableView::reloadSections(const QList<int>& sections, RowAnimation animation) {
    // Gathered first, as reloading changes visible_ while it would be walked. Rows out of view
    // need no reload: they get a cell from the data source when they scroll in, and the layout
    // reads the section titles again anyway.
    QList<IndexPath> rows;
    for (const auto& [indexPath, cell] : visible_)
        if (sections.contains(indexPath.section))
            rows.append(indexPath);
    reloadRowsAtIndexPaths(rows, animation);
}

// Adds rows while keeping the cells and measured heights of the others. The data source must
// already count the new rows: a section that had 5 rows and gets 2 has to report 7. If a section
// does not add up, everything is reloaded instead. The paths are places in the list as it is after
// the insertion.
void TableView::insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths) {
    QList<IndexPath> inserted = indexPaths;
    std::sort(inserted.begin(), inserted.end());
    for (int s = 0; s < numberOfSections(); ++s) {
        const auto added = std::count_if(inserted.begin(), inserted.end(),
                                         [s](const IndexPath& path) { return path.section == s; });
        if (!dataSource_ ||
            dataSource_->numberOfRowsInSection(this, s) != sections_[s].rows.count() + added) {
            reloadData();
            return;
        }
    }
    // Their buttons act on the rows they were shown for.
    setEditing(false, false);
    // With a row inserted at 2, the old rows 2 and 3 become 3 and 4, while row 1 and the other
    // sections stay.
    const auto shifted = [](IndexPath path, const IndexPath& at) {
        if (path.section == at.section && path.row >= at.row)
            ++path.row;
        return path;
    };
    // In order, each place counts the rows inserted before it.
    for (const IndexPath& at : inserted) {
        if (at.section < 0 || at.section >= numberOfSections())
            continue;
        sections_[at.section].rows.insert(at.row);
        // A second map is filled because the keys of a map cannot be changed in place. No two rows
        // end up on one key, since all rows from the insertion on move by the same one place.
        std::map<IndexPath, TableViewCell*> moved;
        for (const auto& [indexPath, cell] : visible_)
            moved.emplace(shifted(indexPath, at), cell);
        visible_.swap(moved);
        if (selected_)
            selected_ = shifted(*selected_, at);
    }
    // The kept cells still have their old frames here; laying out moves them and asks for cells
    // only for the rows without one.
    positionSections();
    layoutVisibleRows();
}

void TableView::recycle(TableViewCell* cell) {
    // A cell that holds the focus, or a control in it, sends the focus on as it hides.
    const QScopedValueRollback<bool> aside(puttingAside_, true);
    pool_.recycle(cell);
}

bool TableView::focusNextPrevChild(bool next) {
    // The focus sent on by a cell being put aside does not scroll the list to where it went:
    // the list would jump, and lay its rows out again while it is still putting them aside.
    return puttingAside_ ? QWidget::focusNextPrevChild(next)
                         : QScrollArea::focusNextPrevChild(next);
}

// Heights are held as one estimate for all rows plus a binary indexed tree of the differences from
// it. An empty tree means that each row has the estimated height, so a list of equal rows stores
// nothing per row.
void TableView::RowHeights::reset(int count, int estimate) {
    count_ = count;
    estimate_ = estimate;
    differences_.clear();
}

// Gives the top of a row, counted from the top of the section's rows; for row == count_ that is
// the height of them all. Each turn drops the lowest set bit: for row 6 the differences at 6 and 4
// are added to 6 times the estimate.
int TableView::RowHeights::offsetOf(int row) const {
    row = qBound(0, row, count_);
    int offset = row * estimate_;
    if (!differences_.empty())
        for (int i = row; i > 0; i -= i & -i)
            offset += differences_[i];
    return offset;
}

// Finds the last row that starts at or above the offset, limited to the existing rows. With an
// estimate of 44 and no differences, offset 100 gives row 2. An empty section gives 0, so callers
// check the count themselves.
int TableView::RowHeights::rowAt(int offset) const {
    if (count_ == 0 || offset <= 0)
        return 0;
    // An estimate of 0 cannot be divided by and takes the search below.
    if (differences_.empty() && estimate_ > 0)
        return qMin(offset / estimate_, count_ - 1);
    int low = 0;
    int high = count_ - 1;
    while (low < high) {
        // Rounded up, because low = middle must make progress: with low 2 and high 3, rounding
        // down would give 2 again and again.
        const int middle = (low + high + 1) / 2;
        if (offsetOf(middle) <= offset)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// Stores a row's real height and tells whether it differs from the one held, which is the sign
// that the rows below have moved.
bool TableView::RowHeights::measure(int row, int height) {
    const int change = height - heightOf(row);
    if (change == 0 || row < 0 || row >= count_)
        return false;
    // Made at the first difference only. The tree counts from 1, hence the extra entry.
    if (differences_.empty())
        differences_.assign(count_ + 1, 0);
    // Adds the change to each entry whose sum covers the row: for row 2 of 8 these are 3, 4 and 8.
    for (int i = row + 1; i <= count_; i += i & -i)
        differences_[i] += change;
    return true;
}

void TableView::RowHeights::insert(int row) {
    row = qBound(0, row, count_);
    if (differences_.empty()) {
        ++count_;
        return;
    }
    // An insertion shifts what the tree's entries stand for, so the heights are read out and the
    // tree is built again. The new row has the estimate until it is measured.
    std::vector<int> heights;
    heights.reserve(count_ + 1);
    for (int r = 0; r < count_; ++r)
        heights.push_back(heightOf(r));
    heights.insert(heights.begin() + row, estimate_);
    reset(count_ + 1, estimate_);
    // reset() has already raised count_, so this loop takes in the new row too.
    for (int r = 0; r < count_; ++r)
        measure(r, heights[r]);
}

// Reads everything anew and forgets all measured heights. Each section's rows start with the
// height of its first row as the estimate; asking the delegate for every row would make a long
// list slow to load. The real heights follow as rows come into view.
void TableView::computeLayout() {
    sections_.clear();
    const bool grouped = style_ == Style::Grouped;
    const int count = dataSource_ ? dataSource_->numberOfSectionsInTableView(this) : 0;
    for (int s = 0; s < count; ++s) {
        SectionLayout section;
        section.headerTitle = dataSource_->titleForHeaderInSection(this, s);
        // A section without a title still has a gap in the grouped style, 18 above and 10 below
        // its rows, and none in the plain style. The delegate is asked for a height only when
        // there is a title.
        section.headerHeight =
            section.headerTitle.isEmpty()
                ? (grouped ? 18 : 0)
                : qRound(delegate_ ? delegate_->heightForHeaderInSection(this, s) : headerHeight_);
        const int rows = dataSource_->numberOfRowsInSection(this, s);
        const double estimate =
            rows > 0 && delegate_ ? delegate_->heightForRowAtIndexPath(this, {s, 0}) : rowHeight_;
        section.rows.reset(rows, qRound(estimate));
        section.footerTitle = dataSource_->titleForFooterInSection(this, s);
        section.footerHeight =
            section.footerTitle.isEmpty()
                ? (grouped ? 10 : 0)
                : qRound(delegate_ ? delegate_->heightForFooterInSection(this, s) : footerHeight_);
        sections_.push_back(std::move(section));
    }
    // Must come before positionSections(), which looks up a header and a footer entry for each
    // section.
    placeSectionViews();
    positionSections();
}

// Stacks the parts from the top inset down: table header, then header, rows and footer of each
// section, then table footer. It uses only the stored heights and asks neither data source nor
// delegate, so layoutVisibleRows() can repeat it after each round of measuring.
void TableView::positionSections() {
    const int width = viewport()->width();
    int y = inset_.top();
    if (header_) {
        header_->setGeometry(0, y, width, header_->height());
        y += header_->height();
    }
    for (int s = 0; s < numberOfSections(); ++s) {
        SectionLayout& section = sections_[s];
        section.headerTop = y;
        y += section.headerHeight;
        section.rowsTop = y;
        y += section.rows.total();
        section.footerTop = y;
        y += section.footerHeight;
        if (TableViewHeaderFooterView* view = sectionViews_[s])
            view->setGeometry(0, section.headerTop, width, section.headerHeight);
        if (TableViewHeaderFooterView* view = footerViews_[s])
            view->setGeometry(0, section.footerTop, width, section.footerHeight);
    }
    if (footer_) {
        footer_->setGeometry(0, y, width, footer_->height());
        y += footer_->height();
    }
    contentHeight_ = y + inset_.bottom();
    canvas_->resize(width, contentHeight_);
    // Content of 1000 in a viewport of 400 gives a range of 0 to 600; shorter content gives 0 to
    // 0. If the current offset no longer fits, setRange() lowers it, which scrolls and calls
    // layoutVisibleRows() from within.
    verticalScrollBar()->setRange(0, qMax(0, contentHeight_ - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void TableView::placeSectionViews() {
    // A reload may come from a touch on one of them.
    for (std::vector<TableViewHeaderFooterView*>* views : {&sectionViews_, &footerViews_}) {
        for (QWidget* view : *views)
            if (view)
                View::discard(view);
        views->clear();
    }
    for (int s = 0; s < numberOfSections(); ++s) {
        const SectionLayout& section = sections_[s];
        const auto make = [&](const QString& title, bool header) -> TableViewHeaderFooterView* {
            if (title.isEmpty())
                return nullptr;
            auto* view = new TableViewHeaderFooterView(canvas_);
            view->textLabel()->setText(title);
            if (delegate_) {
                if (header)
                    delegate_->willDisplayHeaderView(this, view, s);
                else
                    delegate_->willDisplayFooterView(this, view, s);
            }
            // A child added to a parent that is already visible stays hidden until it is shown.
            view->show();
            return view;
        };
        // A section without a title gets a null entry, so that the index in both lists remains the
        // section number.
        sectionViews_.push_back(make(section.headerTitle, true));
        footerViews_.push_back(make(section.footerTitle, false));
    }
}

// A row that does not exist gives an empty rectangle, which is what callers test for after rows
// may have gone.
QRect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section))
        return {};
    const SectionLayout& section = sections_[indexPath.section];
    return QRect(0, section.rowsTop + section.rows.offsetOf(indexPath.row), viewport()->width(),
                 section.rows.heightOf(indexPath.row));
}

// Real heights can pull further rows into view. With estimates of 44 in a viewport of 440, rows 0
// to 10 are measured first; if they turn out to be 20 high, the next round measures the rows that
// moved up. The loop ends when a round changes nothing, so the delegate must give the same height
// for a row each time it is asked.
void TableView::layoutVisibleRows() {
    // Moving the content may scroll, which lays out again: the loop here covers that.
    if (layingOut_)
        return;
    layingOut_ = true;
    while (measureRowsBetween(verticalScrollBar()->value(),
                              verticalScrollBar()->value() + viewport()->height()))
        positionSections();
    placeRowsInView();
    layingOut_ = false;
}

// Visits the rows that touch the span, section by section. With rows starting at 38, each 44 high,
// and top at 100, it begins with row 1, which covers 82 to 126. Offsets are worked out again at
// each step, so the visitor may change the height of the row it is given.
template <typename Visit> void TableView::forEachRowBetween(int top, int bottom, Visit visit) {
    for (int s = 0; s < numberOfSections(); ++s) {
        const SectionLayout& section = sections_[s];
        const int count = section.rows.count();
        for (int r = section.rows.rowAt(top - section.rowsTop);
             r < count && section.rowsTop + section.rows.offsetOf(r) <= bottom; ++r) {
            // A section wholly above starts with its last row.
            if (section.rowsTop + section.rows.offsetOf(r + 1) > top)
                visit(IndexPath{s, r});
        }
    }
}

bool TableView::measureRowsBetween(int top, int bottom) {
    if (!delegate_)
        return false;
    bool moved = false;
    forEachRowBetween(top, bottom, [&](const IndexPath& indexPath) {
        // The |= has no short cut: each row in the span is measured, even after one has already
        // changed.
        moved |= sections_[indexPath.section].rows.measure(
            indexPath.row, qRound(delegate_->heightForRowAtIndexPath(this, indexPath)));
    });
    return moved;
}

// Works in two passes: cells that left the view go to the pool first, so that the data source can
// dequeue them for the rows coming in during the second.
void TableView::placeRowsInView() {
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    // Rows that keep their places keep their order too: a scroll step that brings no row in or
    // out leaves the reading order as it is.
    bool moved = false;
    for (auto it = visible_.begin(); it != visible_.end();) {
        const QRect frame = rectForRowAtIndexPath(it->first);
        // These bounds match forEachRowBetween(): a row that starts exactly at bottom counts as in
        // view in both, otherwise its cell would be put aside and asked for again on each pass.
        if (frame.isEmpty() || frame.bottom() < top || frame.top() > bottom) {
            recycle(it->second);
            it = visible_.erase(it);
            moved = true;
        } else {
            moved = moved || it->second->geometry() != frame;
            it->second->setGeometry(frame);
            ++it;
        }
    }
    if (!dataSource_)
        return;
    forEachRowBetween(top, bottom, [&](const IndexPath& indexPath) {
        if (visible_.count(indexPath))
            return;
        TableViewCell* cell = dataSource_->cellForRowAtIndexPath(this, indexPath);
        // Without a cell the row stays blank, and since it is not entered in visible_ the data
        // source is asked again at the next layout.
        if (!cell)
            return;
        pool_.take(cell);
        cell->setParent(canvas_);
        cell->table_ = this;
        cell->separator_ = separators_;
        cell->setGeometry(rectForRowAtIndexPath(indexPath));
        // The selection belongs to the row, not the cell, so a selected row that was scrolled away
        // looks selected again on its return, and a reused cell loses the look of its former row.
        cell->setSelected(selected_ == indexPath);
        // Last, because changing the parent hides a widget, and by now its place and state are
        // set.
        cell->show();
        visible_[indexPath] = cell;
        moved = true;
    });
    if (moved)
        View::arrangeInReadingOrder(canvas_);
}

void TableView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The delegate's heights may depend on the width, so the measured ones are dropped.
    computeLayout();
    layoutVisibleRows();
}

void TableView::scrollContentsBy(int dx, int dy) {
    // Over a single colour the pixels already drawn are moved, and only the rows that come into
    // view are painted; the content counts as opaque for the move only, so that anything painted
    // later still shows what lies beneath.
    const bool moveDrawn = liesOverOneColour();
    canvas_->setAttribute(Qt::WA_OpaquePaintEvent, moveDrawn);
    QScrollArea::scrollContentsBy(dx, dy);
    canvas_->setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Scroll bar, wheel and setValue() all pass through here, so this call keeps the cells in step
    // with the offset however it changed.
    layoutVisibleRows();
}

// Climbs from the viewport to the first view that fills its background, or to the window, and says
// yes only if that fill is one opaque colour with nothing else drawn between it and the rows.
// Comparing with QWidget's own meta object rejects subclasses, which might paint something. In
// doubt the answer is no, which costs a full repaint but leaves no smeared pixels.
bool TableView::liesOverOneColour() const {
    // In window coordinates, so that it can be compared with siblings at each level of the climb.
    const QRect area(canvas_->parentWidget()->mapTo(window(), QPoint()), viewport()->size());
    for (const QWidget* view = canvas_->parentWidget(); view; view = view->parentWidget()) {
        if (view->autoFillBackground() || view->isWindow()) {
            const QBrush fill = view->palette().brush(view->backgroundRole());
            if (fill.style() != Qt::SolidPattern || fill.color().alpha() != 255 ||
                view->metaObject() != &QWidget::staticMetaObject)
                return false;
            // Nor is it drawn through an effect.
            for (; view; view = view->parentWidget())
                if (view->graphicsEffect())
                    return false;
            return true;
        }
        // Every view on the way draws nothing of its own: plain containers and the list itself.
        if (view->graphicsEffect() ||
            (view != this && view->metaObject() != &QWidget::staticMetaObject))
            return false;
        // Nor may anything lie between them and the list.
        const QWidget* parent = view->parentWidget();
        if (!parent)
            return false;
        for (const QObject* child : parent->children()) {
            // Children are listed from the bottom of the stack up, so the siblings after this one
            // lie above it and do not matter here.
            if (child == view)
                break;
            const auto* below = qobject_cast<const QWidget*>(child);
            if (below && below->isVisible() && !below->isWindow() &&
                QRect(below->mapTo(window(), QPoint()), below->size()).intersects(area))
                return false;
        }
    }
    return false;
}

// Works out the offset that brings a row to the wanted position, with from as the offset to start
// at. None moves as little as possible: from 100 in a view of 400, a row at 520 with height 44
// ends at 564 and gives 164, while a row already in view gives 100 back. QRect's bottom() is the
// last pixel inside, hence the + 1.
int TableView::scrollTarget(const IndexPath& indexPath, ScrollPosition position, int from) {
    const int view = viewport()->height();
    const auto targetFor = [&](const QRect& row) {
        switch (position) {
        case ScrollPosition::Top:
            return row.top();
        case ScrollPosition::Middle:
            return row.center().y() - view / 2;
        case ScrollPosition::Bottom:
            return row.bottom() + 1 - view + inset_.bottom();
        case ScrollPosition::None:
            if (row.top() < from)
                return row.top();
            if (row.bottom() + 1 > from + view)
                return row.bottom() + 1 - view;
            break;
        }
        return from;
    };
    // The rows shown there are measured first, so that the list stops where it was asked to.
    int target = targetFor(rectForRowAtIndexPath(indexPath));
    bool measured = false;
    // Measuring rows around the target can move the row itself, so the aim is taken again until
    // the heights there hold still.
    while (measureRowsBetween(target, target + view)) {
        measured = true;
        positionSections();
        target = targetFor(rectForRowAtIndexPath(indexPath));
    }
    // The sections have moved under the cells already placed, even if the caller goes on to scroll
    // nowhere.
    if (measured)
        layoutVisibleRows();
    // Rows near the end cannot reach the top: the offset stops at the end of the content.
    return qBound(0, target, verticalScrollBar()->maximum());
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position,
                                       bool animated) {
    if (rectForRowAtIndexPath(indexPath).isEmpty())
        return;
    const int current = verticalScrollBar()->value();
    const int target = scrollTarget(indexPath, position, current);
    // Raised before the early return too, so that a jump also stops the frames still pending from
    // an earlier animated scroll.
    const quint64 generation = ++scrollGeneration_;
    // Nothing to move, or a list not on screen yet, whose motion nobody would see: no animation
    // to drive frame after frame (and no rows to read on the way).
    if (!animated || target == current || !isVisible()) {
        verticalScrollBar()->setValue(target);
        return;
    }
    // Every frame costs the window a round of drawing: the rows move at least
    // kScrollStepPixels a frame, at kMaxScrollFramesPerSecond at most.
    const int frames = qBound(1, qAbs(target - current) / kScrollStepPixels,
                              int(kScrollSeconds * kMaxScrollFramesPerSecond));
    const ScrollMotion motion{indexPath, position, current, frames, Scheduler::shared().uptime(),
                              generation};
    // Sets off frames 1 to frames - 1 as a chain. The last move is scheduled apart, with frame
    // equal to frames, and so lands on the target itself; a motion of one frame consists of that
    // move alone.
    scrollFrame(motion, 1);
    QPointer<TableView> self(this);
    Scheduler::shared().runAfter(kScrollSeconds, [self, motion] {
        if (self && self->scrollGeneration_ == motion.generation)
            self->moveTowards(motion, motion.frames);
    });
}

void TableView::scrollFrame(const ScrollMotion& motion, int frame) {
    if (frame >= motion.frames)
        return;
    QPointer<TableView> self(this);
    // Counted from the start of the motion, not from the frame before, so small delays do not add
    // up. Frame 3 of 10 is due after three tenths of kScrollSeconds.
    const double due = motion.start + kScrollSeconds * frame / motion.frames;
    Scheduler::shared().runAfter(due - Scheduler::shared().uptime(), [self, motion, frame] {
        if (!self || self->scrollGeneration_ != motion.generation)
            return;
        self->moveTowards(motion, frame);
        self->scrollFrame(motion, frame + 1);
    });
}

void TableView::moveTowards(const ScrollMotion& motion, int frame) {
    // The row may have gone in a reload since the motion began.
    if (rectForRowAtIndexPath(motion.row).isEmpty())
        return;
    // Rows measured as they come into view may move the row: every frame aims anew.
    const int target = scrollTarget(motion.row, motion.position, motion.from);
    // From 100 to a target of 500, frame 3 of 10 sets 220.
    verticalScrollBar()->setValue(motion.from +
                                  qRound(double(target - motion.from) * frame / motion.frames));
    // The frame goes out on this wake-up of the event loop, not on one more.
    View::displayNow(this);
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

// Searches the placed cells only. A cell that has been put aside has no row, and the handlers
// below then ignore what it reports.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (const auto& [indexPath, visible] : visible_)
        if (visible == cell)
            return indexPath;
    return std::nullopt;
}

QList<TableViewCell*> TableView::visibleCells() const {
    QList<TableViewCell*> cells;
    for (const auto& [indexPath, cell] : visible_)
        cells.append(cell);
    return cells;
}

// Null for a section without a title as well as for one out of range.
TableViewHeaderFooterView* TableView::headerViewForSection(int section) const {
    if (section < 0 || section >= static_cast<int>(sectionViews_.size()))
        return nullptr;
    return sectionViews_[section];
}

// Keeps at most one row selected. A row out of view is only noted here and marked when its cell is
// placed. The delegate hears nothing of it; only cellTapped() tells it.
void TableView::selectRowAtIndexPath(const IndexPath& indexPath) {
    if (selected_ && *selected_ != indexPath)
        deselectRowAtIndexPath(*selected_, false);
    selected_ = indexPath;
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (selected_ == indexPath)
        selected_.reset();
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

// Keeps the row and the control's object name rather than pointers, because after a reload the
// same cell may serve another row. A control without a name leaves the name empty, and the focus
// then returns to the row as a whole.
std::optional<TableView::FocusedPlace> TableView::focusedPlace() const {
    const QWidget* focused = window()->focusWidget();
    for (const auto& [indexPath, cell] : visible_) {
        if (cell == focused)
            return FocusedPlace{indexPath, {}};
        if (cell->isAncestorOf(focused))
            return FocusedPlace{indexPath, focused->objectName()};
    }
    return std::nullopt;
}

void TableView::refocus(const std::optional<FocusedPlace>& place) {
    if (!place)
        return;
    // Goes first, since it scrolls the row into view and so makes sure there is a cell to search.
    // The cell also keeps the focus if the control is missing or hidden now.
    focusRow(place->row);
    TableViewCell* cell = cellForRowAtIndexPath(place->row);
    auto* control =
        cell && !place->control.isEmpty() ? cell->findChild<QWidget*>(place->control) : nullptr;
    if (control && control->isVisible())
        control->setFocus(Qt::OtherFocusReason);
}

void TableView::focusRow(const std::optional<IndexPath>& indexPath) {
    if (!indexPath)
        return;
    // Not animated: the cell has to be in place on the next line. None leaves the list still when
    // the row is already in full view.
    scrollToRowAtIndexPath(*indexPath, ScrollPosition::None, false);
    if (TableViewCell* cell = cellForRowAtIndexPath(*indexPath))
        cell->setFocus(Qt::OtherFocusReason);
}

void TableView::moveFocus(TableViewCell* from, int step) {
    std::optional<IndexPath> at = indexPathForCell(from);
    if (!at)
        return;
    // Rows in order across sections, skipping empty ones.
    IndexPath next = *at;
    next.row += step;
    while (next.section >= 0 && next.section < numberOfSections() &&
           (next.row < 0 || next.row >= numberOfRowsInSection(next.section))) {
        next.section += step > 0 ? 1 : -1;
        next.row = step > 0 ? 0 : numberOfRowsInSection(next.section) - 1;
    }
    if (next.section >= 0 && next.section < numberOfSections())
        focusRow(next);
}

void TableView::cellTapped(TableViewCell* cell) {
    // While a row shows its buttons, a tap on any row only closes them and selects nothing.
    if (editing_) {
        setEditing(false, true);
        return;
    }
    const auto indexPath = indexPathForCell(cell);
    if (!indexPath || !allowsSelection_)
        return;
    // Selected before the delegate is told, so that the delegate can deselect the row from its
    // callback.
    selectRowAtIndexPath(*indexPath);
    if (delegate_)
        delegate_->didSelectRowAtIndexPath(this, *indexPath);
}

// Only closes the open row; passing true does nothing, as a row opens through cellRevealStarted().
// The second argument is not used.
void TableView::setEditing(bool editing, bool) {
    if (editing || !editing_)
        return;
    // The open row may have scrolled out of view and lost its cell; editing_ is cleared all the
    // same.
    if (TableViewCell* cell = cellForRowAtIndexPath(*editing_))
        cell->reveal(0);
    editing_.reset();
}

// The delegate's own actions come first. Only if it gives none is a Delete action made, provided
// the editing style is Delete, which is assumed without a delegate, and the data source lets the
// row be edited. Its handler just tells the data source, which has to remove the row and update
// the table.
QList<TableViewRowAction> TableView::rowActionsForRowAtIndexPath(const IndexPath& indexPath) {
    QList<TableViewRowAction> actions;
    if (delegate_)
        actions = delegate_->editActionsForRowAtIndexPath(this, indexPath);
    const bool deletes = !delegate_ || delegate_->editingStyleForRowAtIndexPath(this, indexPath) ==
                                           TableViewCellEditingStyle::Delete;
    if (actions.isEmpty() && dataSource_ && deletes &&
        dataSource_->canEditRowAtIndexPath(this, indexPath)) {
        QPointer<TableView> self(this);
        actions.append({TableViewRowAction::Style::Destructive, systemText(kDeleteTitle), QColor(),
                        [self](const TableViewRowAction&, const IndexPath& row) {
                            if (self && self->dataSource_)
                                self->dataSource_->commitEditingStyle(
                                    self, TableViewCellEditingStyle::Delete, row);
                        }});
    }
    return actions;
}

// The actions are asked for again when one is chosen, as buttons and menu entries carry only a row
// and an index. The delegate must therefore list a row's actions in a steady order; an index
// beyond the new list is ignored.
void TableView::performRowAction(const IndexPath& indexPath, int index) {
    const QList<TableViewRowAction> actions = rowActionsForRowAtIndexPath(indexPath);
    if (index < 0 || index >= actions.size() || !actions[index].handler)
        return;
    actions[index].handler(actions[index], indexPath);
}

void TableView::cellRevealStarted(TableViewCell* cell) {
    const auto indexPath = indexPathForCell(cell);
    if (!indexPath)
        return;
    // Only one row is open at a time, so another one is closed before this row's buttons are made.
    if (editing_ && *editing_ != *indexPath)
        setEditing(false, true);
    cell->discardActionButtons();
    const QList<TableViewRowAction> actions = rowActionsForRowAtIndexPath(*indexPath);
    for (int i = 0; i < actions.size(); ++i) {
        const TableViewRowAction& action = actions[i];
        auto* button = new Button(cell->actionsStrip_);
        button->setTitle(action.title);
        button->setTitleColor(Qt::white);
        button->setTitleFont(Font::system(15));
        QColor fill = action.backgroundColor;
        if (!fill.isValid())
            fill = action.style == TableViewRowAction::Style::Destructive ? Colors::systemRed()
                                                                          : Colors::systemGray();
        button->setBackgroundColor(fill);
        // A title 60 wide gives a button of 90; one 30 wide would give 60 and gets the minimum of
        // 74.
        button->resize(qMax(kActionMinimumWidth,
                            button->fontMetrics().horizontalAdvance(action.title) + kActionPadding),
                       cell->height());
        button->show();
        QPointer<TableView> self(this);
        connect(button, &Button::clicked, this, [self, row = *indexPath, i] {
            if (self)
                self->performRowAction(row, i);
        });
        cell->actionButtons_.append(button);
    }
    // A row without actions does not count as open, so the next tap selects as usual.
    if (!actions.isEmpty())
        editing_ = indexPath;
}

// The cell is offered the action before the delegate. The row is looked up now, not when the menu
// opened, as rows may have been inserted meanwhile. True means that the cell still had a row, not
// that anything handled the action.
bool TableView::performMenuAction(TableViewCell* cell, const QString& action) {
    const auto indexPath = indexPathForCell(cell);
    if (!indexPath)
        return false;
    if (cell->canPerformAction(action))
        cell->performAction(action);
    else if (delegate_)
        delegate_->performAction(this, action, *indexPath);
    return true;
}

void TableView::cellLongPressed(TableViewCell* cell) {
    const auto indexPath = indexPathForCell(cell);
    if (!indexPath || !delegate_ || !delegate_->shouldShowMenuForRowAtIndexPath(this, *indexPath))
        return;
    // The menu may outlast the table or the cell, so its callbacks hold guarded pointers and check
    // them first.
    QPointer<TableView> self(this);
    QPointer<TableViewCell> target(cell);
    EditMenu::shared().showMenu(
        cell, cell->rect(),
        [self, row = *indexPath](const QString& action) {
            return self && self->delegate_ && self->delegate_->canPerformAction(self, action, row);
        },
        [self, target](const QString& action) {
            if (self && target)
                self->performMenuAction(target, action);
        });
}

void TableView::showContextMenu(TableViewCell* cell, const QPoint& globalPosition) {
    const auto indexPath = indexPathForCell(cell);
    if (!indexPath)
        return;
    if (contextMenu_)
        contextMenu_->close();
    // The row's own: a screen reader finds it under the row it was opened on.
    auto* menu = new QMenu(cell);
    // Also covers a menu closed without a choice; as a child of the cell, it goes with the cell
    // too.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TableView> self(this);
    QPointer<TableViewCell> target(cell);
    if (delegate_ && delegate_->shouldShowMenuForRowAtIndexPath(this, *indexPath)) {
        for (const MenuItem& item : EditMenu::shared().menuItems()) {
            if (!delegate_->canPerformAction(this, item.action, *indexPath))
                continue;
            connect(menu->addAction(item.title), &QAction::triggered, this,
                    [self, target, action = item.action] {
                        if (self && target)
                            self->performMenuAction(target, action);
                    });
        }
    }
    // Row actions appear here as well, so that they can be reached without swiping the row open.
    // The separator stands only between two groups that both have entries.
    const QList<TableViewRowAction> actions = rowActionsForRowAtIndexPath(*indexPath);
    if (!menu->isEmpty() && !actions.isEmpty())
        menu->addSeparator();
    for (int i = 0; i < actions.size(); ++i)
        connect(menu->addAction(actions[i].title), &QAction::triggered, this,
                [self, row = *indexPath, i] {
                    if (self)
                        self->performRowAction(row, i);
                });
    if (menu->isEmpty()) {
        // Never shown, so it will not close and delete itself.
        delete menu;
        return;
    }
    contextMenu_ = menu;
    // Returns at once; the choice arrives later through the connections above.
    menu->popup(globalPosition);
}

} // namespace platform
