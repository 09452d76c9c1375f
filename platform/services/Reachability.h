#pragma once

#include <memory>
#include <optional>

namespace platform {

// The reachability of the internet. PARLUNE_NETWORK=offline|wifi|cellular forces the state;
// otherwise a network interface that is up and has an address counts as Wi-Fi.
class Reachability {
public:
    enum class NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

    static std::shared_ptr<Reachability> reachabilityForInternetConnection();

    NetworkStatus currentReachabilityStatus() const;
    // The state PARLUNE_NETWORK forces, none when it is unset or names no state.
    static std::optional<NetworkStatus> forcedStatus();
};

} // namespace platform
