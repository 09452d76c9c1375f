/*
 * Supplies Qt's accessibility layer with interfaces for table rows and collection items. A factory
 * picks the interface by the cell's type; a shared base lists the cell's controls as children and
 * puts the press action first, while the two subclasses supply names, states and the effect of the
 * actions. Nothing is cached: each query reads the cell as it is at that moment, so the answers
 * follow changes to its texts, selection and controls.
 */
#include "platform/ui/Accessibility.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/TableViewCell.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessibleWidget>
#include <QMenu>

namespace platform {

namespace {

// A cell's own controls, in the order of its children, and the menu open on it.
QList<QWidget*> controlsOf(const QWidget* cell) {
    // Buttons and sliders are tested relative to the cell, so they count even while the cell
    // itself is hidden. A menu is a window of its own and has to be really open.
    QList<QWidget*> controls;
    for (QWidget* widget : cell->findChildren<QWidget*>())
        if (((qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSlider*>(widget)) &&
             widget->isVisibleTo(cell)) ||
            (qobject_cast<QMenu*>(widget) && widget->isVisible()))
            controls.append(widget);
    return controls;
}

// Child count, index and lookup all go through the same control list, which keeps them consistent.
// An index holds only until a control is shown or hidden or a menu opens or closes.
class CellInterface : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return int(controlsOf(widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> controls = controlsOf(widget());
        return index >= 0 && index < controls.size()
                   ? QAccessible::queryAccessibleInterface(controls[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // An object that is not a widget casts to null, which is not in the list, so it yields -1
        // as well.
        return child ? int(controlsOf(widget()).indexOf(qobject_cast<QWidget*>(child->object())))
                     : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The coordinates are screen positions, as are the rectangles the interfaces report. The
        // first control that contains the point wins.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* control = child(i); control->rect().contains(x, y))
                return control;
        return nullptr;
    }

    // The press action must stay first when present: the row's interface inserts its menu action
    // by position.
    QStringList actionNames() const override {
        QStringList names;
        if (activatable())
            names << pressAction();
        names << QAccessibleWidget::actionNames();
        return names;
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction())
            return {QStringLiteral("Return"), QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

protected:
    // Decides whether the press action is listed; a subclass that answers true has to carry it out
    // in doAction.
    virtual bool activatable() const = 0;
};

class RowInterface : public CellInterface {
public:
    explicit RowInterface(TableViewCell* row) : CellInterface(row, QAccessible::ListItem) {}

    // The cast holds because the constructor accepts nothing but a row.
    TableViewCell* row() const { return static_cast<TableViewCell*>(widget()); }

    // The role hangs on the name, and state and actions hang on the role: a row that loses its
    // name also stops being selectable, pressable and able to list its menu.
    QAccessible::Role role() const override {
        return name().isEmpty() ? QAccessible::Grouping : QAccessible::ListItem;
    }
    QString text(QAccessible::Text which) const override {
        switch (which) {
        case QAccessible::Name:
            return name();
        case QAccessible::Description:
            if (!row()->accessibleDescription().isEmpty())
                return row()->accessibleDescription();
            // With the texts "Sound", "On" and "Loud", the row is named "Sound" and described as
            // "On, Loud". If an accessible name replaces the first text, the description becomes
            // "Sound, On, Loud", so that no text is lost.
            return row()->accessibleName().isEmpty() ? row()->texts().mid(1).join(u", ")
                                                     : row()->texts().join(u", ");
        default:
            return CellInterface::text(which);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = CellInterface::state();
        if (role() != QAccessible::ListItem)
            return state;
        state.selectable = true;
        state.selected = row()->isSelected();
        // A row without a checkmark is not reported as an unchecked box; it is simply not
        // checkable.
        if (row()->accessoryType() == TableViewCell::AccessoryType::Checkmark) {
            state.checkable = true;
            state.checked = true;
        }
        return state;
    }
    QStringList actionNames() const override {
        QStringList names = CellInterface::actionNames();
        // The menu action goes to index 1, after the press action, or to index 0 when there is
        // none.
        if (role() == QAccessible::ListItem && row()->hasMenu())
            names.insert(activatable() ? 1 : 0, showMenuAction());
        return names;
    }
    void doAction(const QString& action) override {
        // A press on a row that cannot be activated falls through to the base class.
        if (action == pressAction() && activatable())
            row()->activate();
        else if (action == showMenuAction())
            row()->showMenu();
        else
            CellInterface::doAction(action);
    }

protected:
    bool activatable() const override {
        return role() == QAccessible::ListItem && row()->isActivatable();
    }

private:
    QString name() const {
        // value(0) gives an empty string for a row without texts, which is what turns it into a
        // group.
        return row()->accessibleName().isEmpty() ? row()->texts().value(0)
                                                 : row()->accessibleName();
    }
};

class ItemInterface : public CellInterface {
public:
    explicit ItemInterface(CollectionViewCell* item) : CellInterface(item, QAccessible::ListItem) {}

    CollectionViewCell* item() const { return static_cast<CollectionViewCell*>(widget()); }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name)
            return item()->accessibleName();
        return CellInterface::text(which);
    }
    QAccessible::State state() const override {
        QAccessible::State state = CellInterface::state();
        state.selectable = true;
        state.checkable = true;
        // One flag feeds both checked and selected, so the two cannot disagree.
        state.checked = item()->isChecked();
        state.selected = item()->isChecked();
        return state;
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            item()->activate();
        else
            CellInterface::doAction(action);
    }

protected:
    bool activatable() const override { return true; }
};

// Returning null for other objects lets Qt go on to its other factories. A returned interface
// passes into Qt's ownership.
QAccessibleInterface* cellInterface(const QString&, QObject* object) {
    if (auto* row = qobject_cast<TableViewCell*>(object))
        return new RowInterface(row);
    if (auto* item = qobject_cast<CollectionViewCell*>(object))
        return new ItemInterface(item);
    return nullptr;
}

} // namespace

void Accessibility::install() {
    // The static initialiser runs on the first call only, so the many calls from cell constructors
    // register the factory once.
    static const bool installed = [] {
        QAccessible::installFactory(cellInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace platform
