#pragma once

#include <QString>

class OXLOHistoryTableViewCell;

// What a themed history row tells the screen that shows it.
class CCHistoryTableViewCellDelegate {
public:
    virtual ~CCHistoryTableViewCellDelegate() = default;

    // An edit-menu action (as "copyResult:") was chosen on the row.
    virtual void historyTableViewCell(OXLOHistoryTableViewCell* cell, const QString& action) = 0;
    // The row's note button was tapped.
    virtual void onEditNoteForHistoryTableViewCell(OXLOHistoryTableViewCell* cell) = 0;
};
