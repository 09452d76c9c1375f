#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/TableViewCell.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QMenu>

namespace platform {

class Label;
class TableView;

// A section header or footer.
class TableViewHeaderFooterView : public QWidget {
    Q_OBJECT
public:
    explicit TableViewHeaderFooterView(QWidget* parent = nullptr);
    Label* textLabel() const { return label_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Label* label_;
};

// An action offered for a row, revealed by dragging the row sideways or from its context menu.
struct TableViewRowAction {
    enum class Style { Normal, Destructive };

    Style style = Style::Normal;
    QString title;
    QColor backgroundColor; // invalid: red for destructive, grey otherwise
    std::function<void(const TableViewRowAction&, const IndexPath&)> handler;
};

enum class TableViewCellEditingStyle { None, Delete };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSectionsInTableView(TableView*) { return 1; }
    virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView,
                                                 const IndexPath& indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView*, int) { return {}; }
    virtual QString titleForFooterInSection(TableView*, int) { return {}; }
    // Rows that can be edited get a "Delete" action (when the delegate offers none of its
    // own) that commits the delete style.
    virtual bool canEditRowAtIndexPath(TableView*, const IndexPath&) { return false; }
    virtual void commitEditingStyle(TableView*, TableViewCellEditingStyle, const IndexPath&) {}
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    // Defaults: the table's row height; the table's section header and footer heights.
    virtual double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath);
    virtual double heightForHeaderInSection(TableView* tableView, int section);
    virtual double heightForFooterInSection(TableView* tableView, int section);
    virtual void willDisplayHeaderView(TableView*, TableViewHeaderFooterView*, int) {}
    virtual void willDisplayFooterView(TableView*, TableViewHeaderFooterView*, int) {}
    virtual void didSelectRowAtIndexPath(TableView*, const IndexPath&) {}
    virtual QList<TableViewRowAction> editActionsForRowAtIndexPath(TableView*, const IndexPath&) {
        return {};
    }
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView*, const IndexPath&) {
        return TableViewCellEditingStyle::Delete;
    }
    // The edit menu on a long press (and in the context menu).
    virtual bool shouldShowMenuForRowAtIndexPath(TableView*, const IndexPath&) { return false; }
    virtual bool canPerformAction(TableView*, const QString&, const IndexPath&) { return false; }
    virtual void performAction(TableView*, const QString&, const IndexPath&) {}
};

// A scrolling list of rows in sections over a data source and a delegate (neither owned).
// Only rows in view have cells; cells that scroll away are handed out again by
// dequeueReusableCell(). Each row is a stop of the Tab order; the arrow keys move between rows,
// Enter and Space select the row with the focus, the menu key opens its context menu.
class TableView : public QScrollArea {
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    enum class RowAnimation { None, Fade };

    static constexpr double kLongPressSeconds = 0.5;
    static constexpr double kDeselectSeconds = 0.25;
    static constexpr double kScrollSeconds = 0.3;
    // An animated scroll moves the rows by whole steps of at least this many pixels, at most
    // kMaxScrollFramesPerSecond times a second: a row's height takes ten steps of two pixels,
    // which the eye follows as smoothly as twenty steps of one.
    static constexpr int kScrollStepPixels = 2;
    static constexpr double kMaxScrollFramesPerSecond = 60;

    explicit TableView(Style style = Style::Plain, QWidget* parent = nullptr);
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }

    void registerCell(const QString& identifier, std::function<TableViewCell*()> factory);
    // A cell put aside for reuse, else a new one from the registered factory, else none.
    TableViewCell* dequeueReusableCell(const QString& identifier);

    void reloadData();
    // Asks the data source again for these rows (or every row of these sections) and the
    // layout around them; rows out of range are skipped. With Fade the new rows fade in.
    void reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation);
    void reloadSections(const QList<int>& sections, RowAnimation animation);
    // Adds the rows the data source now has at these places (counted in the new list): the
    // rows around them keep their cells, moved as far as the new rows push them, and the
    // scroll offset stays. Revealed row actions close. When the data source's counts do not
    // match, the whole list is reloaded.
    void insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths);
    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRowsInSection(int section) const;

    void setRowHeight(double height) { rowHeight_ = height; }
    double rowHeight() const { return rowHeight_; }
    double sectionHeaderHeight() const { return headerHeight_; }
    double sectionFooterHeight() const { return footerHeight_; }

    void setSeparatorStyle(SeparatorStyle style);
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsSelection() const { return allowsSelection_; }
    void setBackgroundColor(const QColor& color);

    // Views above the first section and below the last; they keep their own heights.
    void setTableHeaderView(QWidget* view);
    QWidget* tableHeaderView() const { return header_; }
    void setTableFooterView(QWidget* view);

    void setContentInset(const QMargins& inset);
    QMargins contentInset() const { return inset_; }
    QPoint contentOffset() const;
    int contentHeight() const { return contentHeight_; }

    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);

    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    QList<TableViewCell*> visibleCells() const;
    QRect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    TableViewHeaderFooterView* headerViewForSection(int section) const;

    void selectRowAtIndexPath(const IndexPath& indexPath);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }

    // Editing: a row with its actions revealed. Leaving it closes them.
    void setEditing(bool editing, bool animated);
    bool isEditing() const { return editing_.has_value(); }
    QList<TableViewRowAction> rowActionsForRowAtIndexPath(const IndexPath& indexPath);
    void performRowAction(const IndexPath& indexPath, int index);
    // The context menu now open on a row, if any.
    QMenu* contextMenu() const { return contextMenu_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class TableViewCell;

    // The heights of a section's rows, measured as they come into view: a row not yet measured
    // is taken to be as tall as the section's first, so that a long list costs nothing for the
    // rows it does not show. Rows measured otherwise keep their difference in a Fenwick tree,
    // made at the first such row, which gives a row's offset without walking the rows above it.
    class RowHeights {
    public:
        void reset(int count, int estimate);
        int count() const { return count_; }
        // The heights of the rows before `row`, and of all of them.
        int offsetOf(int row) const;
        int total() const { return offsetOf(count_); }
        int heightOf(int row) const { return offsetOf(row + 1) - offsetOf(row); }
        // The last row that starts at or above `offset`.
        int rowAt(int offset) const;
        // Takes a row's measured height; true when it moved the rows below.
        bool measure(int row, int height);
        // A new row at `row`, taken to be as tall as the estimate.
        void insert(int row);

    private:
        int count_ = 0;
        int estimate_ = 0;
        std::vector<int> differences_;
    };

    struct SectionLayout {
        int headerTop = 0;
        int headerHeight = 0;
        QString headerTitle;
        int rowsTop = 0;
        RowHeights rows;
        int footerTop = 0;
        int footerHeight = 0;
        QString footerTitle;
    };

    // An animated scroll that brings a row to a place in evenly spaced frames, from an offset
    // and an uptime of the scheduler.
    struct ScrollMotion {
        IndexPath row;
        ScrollPosition position = ScrollPosition::None;
        int from = 0;
        int frames = 1;
        double start = 0;
        quint64 generation = 0;
    };
    // Where the list stops to show the row at the position, its rows there measured; `from` is
    // where it starts, which a row already in view keeps.
    int scrollTarget(const IndexPath& indexPath, ScrollPosition position, int from);
    // Schedules the motion's frames from `frame` on, all but the last (its end, set on its own
    // after the whole duration); a later scroll ends it.
    void scrollFrame(const ScrollMotion& motion, int frame);
    void moveTowards(const ScrollMotion& motion, int frame);

    void computeLayout();
    // Places the sections, the table's header and footer and sizes the content after a change
    // of heights.
    void positionSections();
    void layoutVisibleRows();
    // Whether the list shows one solid colour beneath its rows and nothing else.
    bool liesOverOneColour() const;
    template <typename Visit> void forEachRowBetween(int top, int bottom, Visit visit);
    // Measures the rows between two offsets of the content; true when one moved those below it.
    bool measureRowsBetween(int top, int bottom);
    // Gives every row in view a cell at its place.
    void placeRowsInView();
    void recycle(TableViewCell* cell);
    void placeSectionViews();
    void cellTapped(TableViewCell* cell);
    // The keyboard: the focus goes `step` rows on from the cell's, across sections.
    void moveFocus(TableViewCell* from, int step);
    void focusRow(const std::optional<IndexPath>& indexPath);
    // Where the keyboard focus is among the rows: the row, and the object name of its control
    // that has the focus (empty: the row itself). The rows laid out again, it goes back there.
    struct FocusedPlace {
        IndexPath row;
        QString control;
    };
    std::optional<FocusedPlace> focusedPlace() const;
    void refocus(const std::optional<FocusedPlace>& place);
    void cellRevealStarted(TableViewCell* cell);
    void cellLongPressed(TableViewCell* cell);
    void showContextMenu(TableViewCell* cell, const QPoint& globalPosition);
    bool performMenuAction(TableViewCell* cell, const QString& action);

    Style style_;
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    QWidget* canvas_;
    std::vector<SectionLayout> sections_;
    std::vector<TableViewHeaderFooterView*> sectionViews_;
    std::vector<TableViewHeaderFooterView*> footerViews_;
    std::map<IndexPath, TableViewCell*> visible_;
    ReusePool<TableViewCell> pool_;
    QPointer<QWidget> header_;
    QPointer<QWidget> footer_;
    QMargins inset_;
    int contentHeight_ = 0;
    double rowHeight_ = 44;
    double headerHeight_;
    double footerHeight_;
    bool separators_ = true;
    bool allowsSelection_ = true;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> editing_;
    QPointer<QMenu> contextMenu_;
    quint64 scrollGeneration_ = 0;
    bool layingOut_ = false;
    bool puttingAside_ = false;
};

} // namespace platform
