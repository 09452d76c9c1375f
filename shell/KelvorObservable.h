#pragma once

#include "shell/MMModuleObserver.h"

#include <QList>
#include <QObject>
#include <QVariant>

// A list of observers that it does not own, told by method name. An observer answers a
// notification `name` with an invokable method (a slot or Q_INVOKABLE) `name(QVariant)`;
// observers without one are passed over.
class KelvorObservable : public QObject {
    Q_OBJECT
public:
    KelvorObservable();

    // Adds at the end unless the object is already in the list.
    void addObserver(QObject* observer);
    void removeObserver(QObject* observer);

    // Tells every observer, in order of adding, with the list itself as the argument.
    void notifyObservers(const char* method);
    // The walk runs over a copy, so observers may add or remove while it runs.
    void notifyObservers(const char* method, const QVariant& object);

    // The live observing objects, in order of adding.
    QList<QObject*> observers() const;

private:
    QList<MMModuleObserver> list_;
};
