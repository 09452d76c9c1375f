#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/TableView.h"

// Table helpers of the shell, in a namespace named after the platform's table class; the table
// comes first. Rows given by a plain index are rows of section 0.
namespace UITableView {

void reloadRowAtIndex(platform::TableView* table, int row);
void reloadRowAtSection(platform::TableView* table, int section);
void reloadRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath);
void reloadRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath,
                          platform::TableView::RowAnimation animation);
// A grouped table that fills `view` and resizes with it, added to it, with its data source and
// delegate; `name` is its object name.
platform::TableView* addGroupedTable(QWidget* view, const QString& name,
                                     platform::TableViewDataSource* dataSource,
                                     platform::TableViewDelegate* delegate);
// The row's cell while it is in view, else none.
platform::TableViewCell* cellForRowAtIndex(const platform::TableView* table, int row);

} // namespace UITableView
