/*
 * Builds a new popup for each showing from the stored items, keeping those the caller's predicate
 * accepts, and reports the choice through the caller's callback. The shared instance tracks the
 * open menu, and a new showing closes the previous one first.
 */
#include "platform/ui/EditMenu.h"

#include <QMenu>
#include <QWidget>

namespace platform {

EditMenu& EditMenu::shared() {
    static EditMenu menu;
    return menu;
}

bool EditMenu::showMenu(QWidget* view, const QRect& target,
                        const std::function<bool(const QString&)>& canPerform,
                        std::function<void(const QString&)> perform) {
    hideMenu();
    auto* menu = new QMenu(view->window());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuItem& item : items_) {
        if (!canPerform || !canPerform(item.action))
            continue;
        QAction* action = menu->addAction(item.title);
        // The action's name is copied into the handler, so replacing the items while the menu is
        // open does no harm.
        QObject::connect(action, &QAction::triggered, menu,
                         [perform, name = item.action] { perform(name); });
    }
    if (menu->isEmpty()) {
        delete menu;
        return false;
    }
    menu_ = menu;
    menu->popup(view->mapToGlobal(QPoint(target.center().x(), target.top())));
    return true;
}

void EditMenu::hideMenu() {
    if (menu_)
        menu_->close();
}

bool EditMenu::isMenuVisible() const {
    // A closed menu lives until the event loop deletes it, so a non-null pointer alone does not
    // mean it is showing.
    return menu_ && menu_->isVisible();
}

} // namespace platform
