#pragma once

// Notifications between the calculator's parts, on the default notification centre.

// Posted by the application object when no touch has begun for a while.
inline constexpr char kApplicationDidTimeoutNotification[] =
    "KEY_ApplicationDidTimeoutNotification";
// Posted when rows come back from the recycle bin, so that history lists reload.
inline constexpr char kComputeHistoryDidRestoreNotification[] =
    "Notification_ComputeHistory_Did_Restore";
// Posted when the history has changed under the lists. For a calculation stored, the user info
// holds its key (kStoredRowTimeKey, kStoredRowPkKey) and lists add it; without a key (a damaged
// file replaced by the rows that could be read of it) they reload. A line kept out by a lock may be
// stored seconds after its "=", when another screen is shown.
inline constexpr char kComputeHistoryDidChangeNotification[] = "Parlune_ComputeHistory_Did_Change";
inline constexpr char kStoredRowTimeKey[] = "caculationTime";
inline constexpr char kStoredRowPkKey[] = "pk";
// Posted when the history store has queued something to tell the person
// (DBRecordHelper::takeNotices); the calculator screen in view takes it.
inline constexpr char kHistoryNoticesNotification[] = "Parlune_History_Notices";

#include "calculator/history/ComputeHistory.h"
#include "platform/foundation/NotificationCenter.h"

#include <memory>
#include <optional>

// The user info of kComputeHistoryDidChangeNotification for a stored row, and the row it names.
inline QVariantMap storedRowInfo(const ComputeHistory& row) {
    return {{QString::fromLatin1(kStoredRowTimeKey), row.caculationTime()},
            {QString::fromLatin1(kStoredRowPkKey), row.pk()}};
}
inline std::optional<ComputeHistory::Key> storedRowOf(const platform::Notification& notification) {
    const QVariant time = notification.userInfo.value(QString::fromLatin1(kStoredRowTimeKey));
    const QVariant pk = notification.userInfo.value(QString::fromLatin1(kStoredRowPkKey));
    if (!time.isValid() || !pk.isValid())
        return std::nullopt;
    return ComputeHistory::Key{time.toLongLong(), pk.toLongLong()};
}

// Both calculator screens reload their history when rows are restored or the history changed
// (or add the row stored), show through their input model what the history store has to tell
// while they are in view, and ask for a rating when the application has been idle. The screen is
// held weakly, so a closed screen is not called; notices no screen in view takes stay queued until
// one appears.
template <class Screen, class Input>
void observeCalculatorNotifications(const std::shared_ptr<Screen>& screen,
                                    const std::shared_ptr<Input>& input) {
    const std::weak_ptr<Screen> weak = screen;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(weak, kComputeHistoryDidRestoreNotification,
                       [weak](const platform::Notification&) {
                           if (const auto self = weak.lock())
                               self->onHistoryRestoreNotification();
                       });
    center.addObserver(weak, kComputeHistoryDidChangeNotification,
                       [weak](const platform::Notification& notification) {
                           if (const auto self = weak.lock())
                               self->onHistoryChangeNotification(storedRowOf(notification));
                       });
    center.addObserver(weak, kHistoryNoticesNotification,
                       [weak, model = std::weak_ptr<Input>(input)](const platform::Notification&) {
                           const auto self = weak.lock();
                           const auto alive = model.lock();
                           if (self && alive &&
                               self->appearanceState() == Screen::AppearanceState::Appeared)
                               alive->tellHistoryNotices();
                       });
    center.addObserver(weak, kApplicationDidTimeoutNotification,
                       [weak](const platform::Notification&) {
                           if (const auto self = weak.lock())
                               self->onAppNotTouchedTimeOutNotification();
                       });
}
