/*
 * Answers whether and how the internet is reachable and announces changes. A question goes to the
 * environment override first and then to the network stack, while the notifier relies on the stack
 * alone, so a forced state neither stops nor causes notifications.
 */
#include "platform/services/Reachability.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/NetworkStack.h"

namespace platform {

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
    return std::make_shared<Reachability>();
}

Reachability::Reachability() = default;
Reachability::~Reachability() = default;

std::optional<Reachability::NetworkStatus> Reachability::forcedStatus() {
    const QString forced = qEnvironmentVariable("PARLUNE_NETWORK").trimmed().toLower();
    if (forced.isEmpty())
        return std::nullopt;
    if (forced == QLatin1String("offline"))
        return NetworkStatus::NotReachable;
    if (forced == QLatin1String("wifi"))
        return NetworkStatus::ReachableViaWiFi;
    if (forced == QLatin1String("cellular"))
        return NetworkStatus::ReachableViaWWAN;
    qCWarning(lcParlune) << "PARLUNE_NETWORK names no network state:" << forced;
    return std::nullopt;
}

Reachability::NetworkStatus Reachability::currentReachabilityStatus() const {
    // Asked first, so a forced state is answered without loading the network module.
    if (const std::optional<NetworkStatus> forced = forcedStatus())
        return *forced;
    return NetworkStack::shared().status();
}

bool Reachability::startNotifier() {
    // The watch lasts as long as this context object. The monitor owns it once watching has begun,
    // so the callback's captured pointer does not outlive the monitor; when nothing is watched it
    // is dropped on return.
    auto notifier = std::make_unique<QObject>();
    const bool watched = NetworkStack::shared().watchStatus(notifier.get(), [this] {
        NotificationCenter::defaultCenter().post(
            QString::fromLatin1(kReachabilityChangedNotification), this);
    });
    if (!watched)
        return false;
    // An earlier notifier is destroyed here, so starting twice does not post each change twice.
    notifier_ = std::move(notifier);
    return true;
}

} // namespace platform
