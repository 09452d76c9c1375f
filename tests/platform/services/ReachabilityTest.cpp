/*
 * Forces the network state through an environment variable and checks that the monitor follows it.
 */
#include "platform/services/Reachability.h"

#include <gtest/gtest.h>

using platform::Reachability;
using Status = Reachability::NetworkStatus;

TEST(ReachabilityTest, TheEnvironmentForcesTheState) {
    // Case and surrounding spaces do not matter, and an unknown word forces nothing.
    const struct {
        const char* value;
        std::optional<Status> status;
    } cases[] = {
        {"offline", Status::NotReachable},
        {"WiFi", Status::ReachableViaWiFi},
        {" cellular ", Status::ReachableViaWWAN},
        {"moon", std::nullopt},
    };
    // Made once, before the variable changes, so the monitor must notice each new value.
    const auto monitor = Reachability::reachabilityForInternetConnection();
    for (const auto& c : cases) {
        qputenv("PARLUNE_NETWORK", c.value);
        EXPECT_EQ(Reachability::forcedStatus(), c.status) << c.value;
        if (c.status) {
            EXPECT_EQ(monitor->currentReachabilityStatus(), *c.status) << c.value;
        }
    }
    qunsetenv("PARLUNE_NETWORK");
}
