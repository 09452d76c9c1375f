#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

#include <QMenu>
class QWidget;

namespace platform {

// One command of the edit menu: the title shown and the action it names.
struct MenuItem {
    QString title;
    QString action;
};

// The shared edit menu (as "Copy" over a label or a row). Its items are set once; each showing
// offers those the current responder can perform and hands the chosen action back to it.
class EditMenu {
public:
    static EditMenu& shared();

    void setMenuItems(const QList<MenuItem>& items) { items_ = items; }
    const QList<MenuItem>& menuItems() const { return items_; }

    // Shows the menu at `target` (in `view`'s coordinates). Returns false, showing nothing,
    // when the responder can perform none of the items.
    bool showMenu(QWidget* view, const QRect& target,
                  const std::function<bool(const QString& action)>& canPerform,
                  std::function<void(const QString& action)> perform);
    void hideMenu();
    bool isMenuVisible() const;
    // The menu on screen, if any.
    QMenu* menu() const { return menu_; }

private:
    QList<MenuItem> items_;
    QPointer<QMenu> menu_;
};

} // namespace platform
