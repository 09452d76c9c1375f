#pragma once

#include <QObject>
#include <QPointer>

// One entry of an observer list: the observing object, not owned. It reads as null once the
// object is gone, so a list never reaches an ended observer.
class MMModuleObserver {
public:
    explicit MMModuleObserver(QObject* obj = nullptr);

    QObject* obj() const;
    void setObj(QObject* obj);

    // The same observing object.
    bool isEqual(const MMModuleObserver& other) const;

private:
    QPointer<QObject> obj_;
};
