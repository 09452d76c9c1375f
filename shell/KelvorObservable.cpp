/*
 * Keeps an ordered list without duplicates and calls observers by looking a method name up in Qt's
 * meta-object data. Entries whose object is gone are skipped when read and cleared out at the next
 * addition.
 */
#include "shell/KelvorObservable.h"

#include <QMetaMethod>

KelvorObservable::KelvorObservable() {
    list_.reserve(3);
}

void KelvorObservable::addObserver(QObject* observer) {
    if (!observer)
        return;
    list_.removeIf([](const MMModuleObserver& entry) { return !entry.obj(); });
    const MMModuleObserver entry(observer);
    for (const MMModuleObserver& existing : list_)
        if (existing.isEqual(entry))
            return;
    // Since duplicates returned above, removeObserver can stop at its first match.
    list_.append(entry);
}

void KelvorObservable::removeObserver(QObject* observer) {
    if (!observer)
        return;
    const MMModuleObserver entry(observer);
    for (qsizetype i = 0; i < list_.size(); ++i) {
        if (list_[i].isEqual(entry)) {
            list_.removeAt(i);
            return;
        }
    }
}

void KelvorObservable::notifyObservers(const char* method) {
    notifyObservers(method, QVariant::fromValue<QObject*>(this));
}

// The name "reload" becomes the signature "reload(QVariant)", the form the meta-object lookup
// compares. Calls are direct, so they run one after another on the calling thread and have
// finished when this returns.
void KelvorObservable::notifyObservers(const char* method, const QVariant& object) {
    const QByteArray signature =
        QMetaObject::normalizedSignature(QByteArray(method).append("(QVariant)"));
    // An observer added during the walk is not told this time, while one removed during it still
    // is if its object is alive.
    const QList<MMModuleObserver> walk = list_;
    for (const MMModuleObserver& entry : walk) {
        QObject* observer = entry.obj();
        if (!observer)
            continue;
        const QMetaObject* meta = observer->metaObject();
        const int index = meta->indexOfMethod(signature.constData());
        if (index >= 0)
            meta->method(index).invoke(observer, Qt::DirectConnection, Q_ARG(QVariant, object));
    }
}

QList<QObject*> KelvorObservable::observers() const {
    QList<QObject*> objects;
    for (const MMModuleObserver& entry : list_)
        if (QObject* observer = entry.obj())
            objects.append(observer);
    return objects;
}
