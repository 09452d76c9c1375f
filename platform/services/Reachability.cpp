#include "platform/services/Reachability.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QNetworkInformation>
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

// The system's network information, loaded on first use; none where no backend serves it.
QNetworkInformation* networkInformation() {
    static bool tried = false;
    if (!tried && QCoreApplication::instance()) {
        tried = true;
        if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            qCInfo(lcParlune) << "reachability: no network information from the system, "
                                 "reading the network interfaces";
    }
    return QNetworkInformation::instance();
}

} // namespace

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
    if (const std::optional<NetworkStatus> forced = forcedStatus())
        return *forced;
    const QNetworkInformation* information = networkInformation();
    if (!information || information->reachability() == QNetworkInformation::Reachability::Unknown)
        return hasUsableInterface() ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable;
    if (information->reachability() != QNetworkInformation::Reachability::Online)
        return NetworkStatus::NotReachable;
    return information->transportMedium() == QNetworkInformation::TransportMedium::Cellular
               ? NetworkStatus::ReachableViaWWAN
               : NetworkStatus::ReachableViaWiFi;
}

bool Reachability::startNotifier() {
    QNetworkInformation* information = networkInformation();
    if (!information)
        return false;
    notifier_ = std::make_unique<QObject>();
    const auto post = [this] {
        NotificationCenter::defaultCenter().post(
            QString::fromLatin1(kReachabilityChangedNotification), this);
    };
    QObject::connect(information, &QNetworkInformation::reachabilityChanged, notifier_.get(), post);
    QObject::connect(information, &QNetworkInformation::transportMediumChanged, notifier_.get(),
                     post);
    return true;
}

} // namespace platform
