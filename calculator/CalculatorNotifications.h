#pragma once

// Notifications between the calculator's parts, on the default notification centre.

// Posted by the application object when no touch has begun for a while.
inline constexpr char kApplicationDidTimeoutNotification[] =
    "KEY_ApplicationDidTimeoutNotification";
// Posted when rows come back from the recycle bin, so that history lists reload.
inline constexpr char kComputeHistoryDidRestoreNotification[] =
    "Notification_ComputeHistory_Did_Restore";
