#include "shell/UITableView+Additions.h"

namespace UITableView {

using platform::IndexPath;
using platform::TableView;

void reloadRowAtIndex(TableView* table, int row) {
    reloadRowAtIndexPath(table, IndexPath{0, row});
}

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
