#pragma once

#include <QObject>

#include <memory>
#include <optional>

namespace platform {

// Posted on the default notification centre, with the monitor as sender, when the state a
// started notifier watches changes.
inline constexpr char kReachabilityChangedNotification[] =
    "kNetworkReachabilityChangedNotification";

// The reachability of the internet. PARLUNE_NETWORK=offline|wifi|cellular forces the state.
// Otherwise the system's network information answers (cellular when it names that medium,
// else Wi-Fi); where the system has none, a network interface that is up and has an address
// counts as Wi-Fi. Main thread only.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    enum class NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

    static std::shared_ptr<Reachability> reachabilityForInternetConnection();

    Reachability();
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    NetworkStatus currentReachabilityStatus() const;
    // From now on the change notification is posted whenever the system reports a change;
    // answers whether the system reports changes at all.
    bool startNotifier();
    // The state PARLUNE_NETWORK forces, none when it is unset or names no state.
    static std::optional<NetworkStatus> forcedStatus();

private:
    std::unique_ptr<QObject> notifier_;
};

} // namespace platform
