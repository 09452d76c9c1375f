#include "platform/services/Reachability.h"

#include "platform/foundation/Log.h"

#include <QNetworkInterface>

namespace platform {

namespace {

bool hasUsableInterface() {
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack) && !interface.addressEntries().isEmpty())
            return true;
    }
    return false;
}

} // namespace

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
    return std::make_shared<Reachability>();
}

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
    if (const std::optional<NetworkStatus> forced = forcedStatus())
        return *forced;
    return hasUsableInterface() ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable;
}

} // namespace platform
