/*
 * Delivers named notifications synchronously, on the posting thread, to handlers held in a list of
 * shared registrations. The addObserver and addWeak methods differ in how they track the
 * observer's life, and all end in add(). Removal marks a registration inactive before prune()
 * erases it, so a delivery already under way can see the mark. Adding, removing and posting each
 * prune, which also clears out observers that have died.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace platform {

// The kind decides which field tells whether the observer still lives: qtObject, weak, or none for
// Plain. The key is an identity compared on removal and is not dereferenced.
struct NotificationCenter::Registration {
    enum class Kind { Plain, QtObject, Weak };

    Kind kind = Kind::Plain;
    const void* key = nullptr;
    QPointer<QObject> qtObject;
    std::weak_ptr<void> weak;
    QString name;
    const void* sender = nullptr;
    Handler handler;
    bool active = true;

    // A plain pointer gives no sign of its object's end, so such a registration stays until
    // removeObserver is called for it.
    bool gone() const {
        switch (kind) {
        case Kind::QtObject:
            return qtObject.isNull();
        case Kind::Weak:
            return weak.expired();
        case Kind::Plain:
            break;
        }
        return false;
    }
    // An empty name matches every notification and a null sender every object; both conditions
    // must hold.
    bool matches(const QString& posted, const void* object) const {
        return active && (name.isEmpty() || name == posted) && (!sender || sender == object);
    }
};

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(const void* observer, const QString& name, Handler handler,
                                     const void* sender) {
    auto r = std::make_shared<Registration>();
    r->key = observer;
    r->name = name;
    r->handler = std::move(handler);
    r->sender = sender;
    add(std::move(r));
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, Handler handler,
                                     const void* sender) {
    if (!observer)
        return;
    auto r = std::make_shared<Registration>();
    r->kind = Registration::Kind::QtObject;
    r->key = observer;
    r->qtObject = observer;
    r->name = name;
    r->handler = std::move(handler);
    r->sender = sender;
    add(std::move(r));
}

void NotificationCenter::addWeak(const void* key, std::weak_ptr<void> observer, const QString& name,
                                 Handler handler, const void* sender) {
    auto r = std::make_shared<Registration>();
    r->kind = Registration::Kind::Weak;
    r->key = key;
    r->weak = std::move(observer);
    r->name = name;
    r->handler = std::move(handler);
    r->sender = sender;
    add(std::move(r));
}

// A registration with an empty handler is dropped here, so post() can call handlers without
// testing them.
void NotificationCenter::add(std::shared_ptr<Registration> registration) {
    if (!registration->handler)
        return;
    prune();
    registrations_.push_back(std::move(registration));
}

void NotificationCenter::removeObserver(const void* observer) {
    for (const auto& r : registrations_) {
        // The mark reaches copies that a running post() still holds; erasing from the list alone
        // would not stop them.
        if (r->key == observer)
            r->active = false;
    }
    prune();
}

void NotificationCenter::removeObserver(const void* observer, const QString& name,
                                        const void* sender) {
    for (const auto& r : registrations_) {
        // An empty name or null sender widens the removal. A registration made for every name has
        // an empty name itself, so removing by a specific name leaves it in place.
        if (r->key == observer && (name.isEmpty() || r->name == name) &&
            (!sender || r->sender == sender))
            r->active = false;
    }
    prune();
}

void NotificationCenter::post(const QString& name, const void* object,
                              const QVariantMap& userInfo) {
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification& notification) {
    // Delivery walks a copy, so handlers may change the registrations.
    std::vector<std::shared_ptr<Registration>> targets;
    // The shared pointers also keep a handler alive while it runs, even if it removes its own
    // registration. One added during delivery is not in the copy and first hears the next post.
    for (const auto& r : registrations_) {
        if (r->matches(notification.name, notification.object))
            targets.push_back(r);
    }
    for (const auto& r : targets) {
        // Checked again because an earlier handler in this same delivery may have removed this
        // one.
        if (!r->active)
            continue;
        switch (r->kind) {
        case Registration::Kind::Weak:
            // Holding the observer keeps it alive while its handler runs.
            if (const std::shared_ptr<void> alive = r->weak.lock())
                r->handler(notification);
            break;
        case Registration::Kind::QtObject:
            if (!r->qtObject.isNull())
                r->handler(notification);
            break;
        case Registration::Kind::Plain:
            r->handler(notification);
            break;
        }
    }
    prune();
}

// Dead observers not yet pruned are left out of the count, as a const method cannot erase them.
int NotificationCenter::observerCount() const {
    return int(std::count_if(registrations_.begin(), registrations_.end(),
                             [](const auto& r) { return r->active && !r->gone(); }));
}

void NotificationCenter::prune() {
    std::erase_if(registrations_, [](const auto& r) { return !r->active || r->gone(); });
}

} // namespace platform
