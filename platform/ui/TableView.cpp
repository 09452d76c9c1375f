#include "platform/ui/TableView.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Colors.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QMenu>
#include <QPropertyAnimation>
#include <QScrollBar>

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
    label_->setGeometry(20, 0, qMax(0, width() - 40), qMax(0, height() - 6));
}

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
    setWidgetResizable(false);
    setWidget(canvas_);
    // The rows take the focus, not the list around them.
    setFocusPolicy(Qt::NoFocus);
    canvas_->setAutoFillBackground(false);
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

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return static_cast<int>(sections_[section].rowTops.size());
}

void TableView::setSeparatorStyle(SeparatorStyle style) {
    separators_ = style == SeparatorStyle::SingleLine;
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
    const std::optional<IndexPath> focused = focusedRow();
    for (const auto& [indexPath, cell] : visible_)
        recycle(cell);
    visible_.clear();
    selected_.reset();
    editing_.reset();
    computeLayout();
    layoutVisibleRows();
    focusRow(focused);
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation) {
    const std::optional<IndexPath> focused = focusedRow();
    for (const IndexPath& indexPath : indexPaths)
        if (auto found = visible_.find(indexPath); found != visible_.end()) {
            recycle(found->second);
            visible_.erase(found);
        }
    computeLayout();
    layoutVisibleRows();
    focusRow(focused);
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
    QList<IndexPath> rows;
    for (const auto& [indexPath, cell] : visible_)
        if (sections.contains(indexPath.section))
            rows.append(indexPath);
    reloadRowsAtIndexPaths(rows, animation);
}

void TableView::recycle(TableViewCell* cell) {
    pool_.recycle(cell);
}

void TableView::computeLayout() {
    const int width = viewport()->width();
    sections_.clear();
    int y = inset_.top();
    if (header_) {
        header_->setGeometry(0, y, width, header_->height());
        y += header_->height();
    }
    const bool grouped = style_ == Style::Grouped;
    const int count = dataSource_ ? dataSource_->numberOfSectionsInTableView(this) : 0;
    for (int s = 0; s < count; ++s) {
        SectionLayout section;
        section.headerTitle = dataSource_->titleForHeaderInSection(this, s);
        section.headerHeight =
            section.headerTitle.isEmpty()
                ? (grouped ? 18 : 0)
                : qRound(delegate_ ? delegate_->heightForHeaderInSection(this, s) : headerHeight_);
        section.headerTop = y;
        y += section.headerHeight;
        const int rows = dataSource_->numberOfRowsInSection(this, s);
        for (int r = 0; r < rows; ++r) {
            const int h =
                qRound(delegate_ ? delegate_->heightForRowAtIndexPath(this, {s, r}) : rowHeight_);
            section.rowTops.push_back(y);
            section.rowHeights.push_back(h);
            y += h;
        }
        section.footerTitle = dataSource_->titleForFooterInSection(this, s);
        section.footerHeight =
            section.footerTitle.isEmpty()
                ? (grouped ? 10 : 0)
                : qRound(delegate_ ? delegate_->heightForFooterInSection(this, s) : footerHeight_);
        section.footerTop = y;
        y += section.footerHeight;
        sections_.push_back(std::move(section));
    }
    if (footer_) {
        footer_->setGeometry(0, y, width, footer_->height());
        y += footer_->height();
    }
    contentHeight_ = y + inset_.bottom();
    canvas_->resize(width, contentHeight_);
    verticalScrollBar()->setRange(0, qMax(0, contentHeight_ - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    placeSectionViews();
}

void TableView::placeSectionViews() {
    // A reload may come from a touch on one of them.
    for (QWidget* view : sectionViews_)
        if (view)
            View::discard(view);
    for (QWidget* view : footerViews_)
        View::discard(view);
    sectionViews_.clear();
    footerViews_.clear();
    const int width = viewport()->width();
    for (int s = 0; s < numberOfSections(); ++s) {
        const SectionLayout& section = sections_[s];
        const auto make = [&](const QString& title, int top, int height,
                              bool header) -> TableViewHeaderFooterView* {
            if (title.isEmpty())
                return nullptr;
            auto* view = new TableViewHeaderFooterView(canvas_);
            view->setGeometry(0, top, width, height);
            view->textLabel()->setText(title);
            if (delegate_) {
                if (header)
                    delegate_->willDisplayHeaderView(this, view, s);
                else
                    delegate_->willDisplayFooterView(this, view, s);
            }
            view->show();
            return view;
        };
        sectionViews_.push_back(
            make(section.headerTitle, section.headerTop, section.headerHeight, true));
        if (TableViewHeaderFooterView* footer =
                make(section.footerTitle, section.footerTop, section.footerHeight, false))
            footerViews_.push_back(footer);
    }
}

QRect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section))
        return {};
    const SectionLayout& section = sections_[indexPath.section];
    return QRect(0, section.rowTops[indexPath.row], viewport()->width(),
                 section.rowHeights[indexPath.row]);
}

void TableView::layoutVisibleRows() {
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    for (auto it = visible_.begin(); it != visible_.end();) {
        const QRect frame = rectForRowAtIndexPath(it->first);
        if (frame.isEmpty() || frame.bottom() < top || frame.top() > bottom) {
            recycle(it->second);
            it = visible_.erase(it);
        } else {
            it->second->setGeometry(frame);
            ++it;
        }
    }
    if (!dataSource_)
        return;
    for (int s = 0; s < numberOfSections(); ++s) {
        const SectionLayout& section = sections_[s];
        // Rows are in order, so the first one in view is found by bisection.
        auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), top);
        int r = first == section.rowTops.begin()
                    ? 0
                    : static_cast<int>(first - section.rowTops.begin()) - 1;
        for (; r < static_cast<int>(section.rowTops.size()) && section.rowTops[r] <= bottom; ++r) {
            const IndexPath indexPath{s, r};
            if (visible_.count(indexPath))
                continue;
            TableViewCell* cell = dataSource_->cellForRowAtIndexPath(this, indexPath);
            if (!cell)
                continue;
            pool_.take(cell);
            cell->setParent(canvas_);
            cell->table_ = this;
            cell->separator_ = separators_;
            cell->setGeometry(rectForRowAtIndexPath(indexPath));
            cell->setSelected(selected_ == indexPath);
            cell->show();
            visible_[indexPath] = cell;
        }
    }
    View::arrangeInReadingOrder(canvas_);
}

void TableView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    computeLayout();
    layoutVisibleRows();
}

void TableView::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    layoutVisibleRows();
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position,
                                       bool animated) {
    const QRect row = rectForRowAtIndexPath(indexPath);
    if (row.isEmpty())
        return;
    const int view = viewport()->height();
    const int current = verticalScrollBar()->value();
    int target = current;
    switch (position) {
    case ScrollPosition::Top:
        target = row.top();
        break;
    case ScrollPosition::Middle:
        target = row.center().y() - view / 2;
        break;
    case ScrollPosition::Bottom:
        target = row.bottom() + 1 - view + inset_.bottom();
        break;
    case ScrollPosition::None:
        if (row.top() < current)
            target = row.top();
        else if (row.bottom() + 1 > current + view)
            target = row.bottom() + 1 - view;
        break;
    }
    target = qBound(0, target, verticalScrollBar()->maximum());
    const quint64 generation = ++scrollGeneration_;
    // Nothing to move: no animation to drive frame after frame.
    if (!animated || target == current) {
        verticalScrollBar()->setValue(target);
        return;
    }
    auto* motion = new QPropertyAnimation(verticalScrollBar(), "value", this);
    motion->setDuration(static_cast<int>(kScrollSeconds * 1000));
    motion->setEndValue(target);
    motion->start(QAbstractAnimation::DeleteWhenStopped);
    QPointer<TableView> self(this);
    QPointer<QPropertyAnimation> tracked(motion);
    Scheduler::shared().runAfter(kScrollSeconds, [self, tracked, target, generation] {
        if (tracked)
            tracked->stop();
        if (self && self->scrollGeneration_ == generation)
            self->verticalScrollBar()->setValue(target);
    });
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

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

TableViewHeaderFooterView* TableView::headerViewForSection(int section) const {
    if (section < 0 || section >= static_cast<int>(sectionViews_.size()))
        return nullptr;
    return sectionViews_[section];
}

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

std::optional<IndexPath> TableView::focusedRow() const {
    for (const auto& [indexPath, cell] : visible_)
        if (cell->hasFocus())
            return indexPath;
    return std::nullopt;
}

void TableView::focusRow(const std::optional<IndexPath>& indexPath) {
    if (!indexPath)
        return;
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
    if (editing_) {
        setEditing(false, true);
        return;
    }
    const auto indexPath = indexPathForCell(cell);
    if (!indexPath || !allowsSelection_)
        return;
    selectRowAtIndexPath(*indexPath);
    if (delegate_)
        delegate_->didSelectRowAtIndexPath(this, *indexPath);
}

void TableView::setEditing(bool editing, bool) {
    if (editing || !editing_)
        return;
    if (TableViewCell* cell = cellForRowAtIndexPath(*editing_))
        cell->reveal(0);
    editing_.reset();
}

QList<TableViewRowAction> TableView::rowActionsForRowAtIndexPath(const IndexPath& indexPath) {
    QList<TableViewRowAction> actions;
    if (delegate_)
        actions = delegate_->editActionsForRowAtIndexPath(this, indexPath);
    const bool deletes = !delegate_ || delegate_->editingStyleForRowAtIndexPath(this, indexPath) ==
                                           TableViewCellEditingStyle::Delete;
    if (actions.isEmpty() && dataSource_ && deletes &&
        dataSource_->canEditRowAtIndexPath(this, indexPath)) {
        QPointer<TableView> self(this);
        actions.append({TableViewRowAction::Style::Destructive, QString::fromLatin1(kDeleteTitle),
                        QColor(), [self](const TableViewRowAction&, const IndexPath& row) {
                            if (self && self->dataSource_)
                                self->dataSource_->commitEditingStyle(
                                    self, TableViewCellEditingStyle::Delete, row);
                        }});
    }
    return actions;
}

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
    if (!actions.isEmpty())
        editing_ = indexPath;
}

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
    auto* menu = new QMenu(this);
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
        delete menu;
        return;
    }
    contextMenu_ = menu;
    menu->popup(globalPosition);
}

} // namespace platform
