/*
 * Holds the object in a guarded pointer and compares by identity, so two entries whose objects are
 * gone are equal.
 */
#include "shell/MMModuleObserver.h"

MMModuleObserver::MMModuleObserver(QObject* obj) : obj_(obj) {}

QObject* MMModuleObserver::obj() const {
    return obj_;
}

void MMModuleObserver::setObj(QObject* obj) {
    obj_ = obj;
}

bool MMModuleObserver::isEqual(const MMModuleObserver& other) const {
    return obj_ == other.obj_;
}
