#pragma once

#include "platform/ui/TableView.h"

// A table that can take the keyboard focus (and with it the edit-menu commands).
class QVTableView : public platform::TableView {
    Q_OBJECT
public:
    explicit QVTableView(Style style = Style::Plain, QWidget* parent = nullptr);

    bool canBecomeFirstResponder() const { return true; }
};
