#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace platform {

// Interface files: a named recipe that builds a group of top-level objects for an owner (the
// owner's outlets are connected by the recipe). Recipes are registered by the code that defines
// the interface.
class Nib {
public:
    using Recipe = std::function<QList<QObject*>(QObject* owner)>;

    static void registerNib(const QString& name, Recipe recipe);

    // The top-level objects of the named interface, built for `owner`; none for an unknown name.
    static QList<QObject*> instantiate(const QString& name, QObject* owner);
};

} // namespace platform
