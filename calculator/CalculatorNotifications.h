#pragma once

// Notifications between the calculator's parts, on the default notification centre.

// Posted by the application object when no touch has begun for a while.
inline constexpr char kApplicationDidTimeoutNotification[] =
    "KEY_ApplicationDidTimeoutNotification";
// Posted when rows come back from the recycle bin, so that history lists reload.
inline constexpr char kComputeHistoryDidRestoreNotification[] =
    "Notification_ComputeHistory_Did_Restore";

#include "platform/foundation/NotificationCenter.h"

#include <memory>

// Both calculator screens reload their history when rows are restored and ask for a rating when
// the application has been idle; the screen is held weakly, so a closed screen is not called.
template <class Screen> void observeCalculatorNotifications(const std::shared_ptr<Screen>& screen) {
    const std::weak_ptr<Screen> weak = screen;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(weak, kComputeHistoryDidRestoreNotification,
                       [weak](const platform::Notification&) {
                           if (const auto self = weak.lock())
                               self->onHistoryRestoreNotification();
                       });
    center.addObserver(weak, kApplicationDidTimeoutNotification,
                       [weak](const platform::Notification&) {
                           if (const auto self = weak.lock())
                               self->onAppNotTouchedTimeOutNotification();
                       });
}
