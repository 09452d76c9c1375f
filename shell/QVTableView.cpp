/*
 * Builds the table with a strong focus policy, so both Tab and a click can give it the focus.
 */
#include "shell/QVTableView.h"

QVTableView::QVTableView(Style style, QWidget* parent) : platform::TableView(style, parent) {
    setFocusPolicy(Qt::StrongFocus);
}
