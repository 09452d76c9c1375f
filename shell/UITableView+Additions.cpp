/*
 * Creates grouped tables that fill a view, and shortens common row and section calls. The row
 * shortcuts build an index path in section 0 and pass through the overloads to a single reload
 * call, without animation unless the caller names one. Indexes are handed to the table unchecked.
 */
#include "shell/UITableView+Additions.h"

#include "platform/ui/View.h"

namespace UITableView {

platform::TableView* addGroupedTable(QWidget* view, const QString& name,
                                     platform::TableViewDataSource* dataSource,
                                     platform::TableViewDelegate* delegate) {
    auto* table = new platform::TableView(platform::TableView::Style::Grouped);
    table->setObjectName(name);
    // This is only the starting frame; the flexible mask below covers later size changes of the
    // view.
    table->setGeometry(view->rect());
    platform::View::setAutoresizingMask(table, platform::View::FlexibleWidth |
                                                   platform::View::FlexibleHeight);
    // Both are connected before the table joins the view, so it is already wired when it appears
    // there.
    table->setDelegate(delegate);
    table->setDataSource(dataSource);
    platform::View::addSubview(view, table);
    return table;
}

using platform::IndexPath;
using platform::TableView;

void reloadRowAtIndex(TableView* table, int row) {
    reloadRowAtIndexPath(table, IndexPath{0, row});
}

// The number is a section, not a row: the whole section is reloaded.
void reloadRowAtSection(TableView* table, int section) {
    table->reloadSections({section}, TableView::RowAnimation::None);
}

void reloadRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    reloadRowAtIndexPath(table, indexPath, TableView::RowAnimation::None);
}

void reloadRowAtIndexPath(TableView* table, const IndexPath& indexPath,
                          TableView::RowAnimation animation) {
    table->reloadRowsAtIndexPaths({indexPath}, animation);
}

platform::TableViewCell* cellForRowAtIndex(const TableView* table, int row) {
    return table->cellForRowAtIndexPath(IndexPath{0, row});
}

} // namespace UITableView
