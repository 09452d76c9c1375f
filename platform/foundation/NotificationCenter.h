#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    // The sender, compared by identity only.
    const void* object = nullptr;
    QVariantMap userInfo;
};

// Named notifications delivered synchronously, on the posting call, to the matching
// observers in the order they registered. An observer is identified by a pointer; one
// registered through a QObject or a std::weak_ptr is skipped once it is gone, one registered
// by a plain pointer must remove itself before it ends. Observers may add or remove
// registrations while a notification is delivered: a registration removed meanwhile is not
// called, one added meanwhile waits for the next post. Main thread only.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // An empty name observes every notification; a null sender accepts every sender.
    void addObserver(const void* observer, const QString& name, Handler handler,
                     const void* sender = nullptr);
    void addObserver(QObject* observer, const QString& name, Handler handler,
                     const void* sender = nullptr);
    template <typename T>
    void addObserver(const std::weak_ptr<T>& observer, const QString& name, Handler handler,
                     const void* sender = nullptr) {
        if (const std::shared_ptr<T> alive = observer.lock())
            addWeak(alive.get(), std::weak_ptr<void>(observer), name, std::move(handler), sender);
    }
    template <typename T>
    void addObserver(const std::shared_ptr<T>& observer, const QString& name, Handler handler,
                     const void* sender = nullptr) {
        addObserver(std::weak_ptr<T>(observer), name, std::move(handler), sender);
    }

    // Every registration of the observer.
    void removeObserver(const void* observer);
    // The observer's registrations for that name (empty: any) and sender (null: any).
    void removeObserver(const void* observer, const QString& name, const void* sender = nullptr);

    void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});
    void post(const Notification& notification);

    // Registrations whose observer still exists.
    int observerCount() const;

private:
    struct Registration;

    void addWeak(const void* key, std::weak_ptr<void> observer, const QString& name,
                 Handler handler, const void* sender);
    void add(std::shared_ptr<Registration> registration);
    void prune();

    std::vector<std::shared_ptr<Registration>> registrations_;
};

} // namespace platform
