/*
 * Keeps recipes by name in one table shared by the whole process; registering a name again
 * replaces its recipe.
 */
#include "platform/ui/Nib.h"

#include "platform/foundation/Log.h"

#include <QHash>

namespace platform {

namespace {

QHash<QString, Nib::Recipe>& recipes() {
    // Built on first use, so static initialisers elsewhere can register.
    static QHash<QString, Nib::Recipe> table;
    return table;
}

} // namespace

void Nib::registerNib(const QString& name, Recipe recipe) {
    recipes().insert(name, std::move(recipe));
}

QList<QObject*> Nib::instantiate(const QString& name, QObject* owner) {
    const auto found = recipes().constFind(name);
    // Calling an empty recipe would throw, so it counts as unknown.
    if (found == recipes().constEnd() || !*found) {
        qCWarning(lcParlune) << "No interface file named" << name;
        return {};
    }
    return (*found)(owner);
}

} // namespace platform
