/*
 * Defers work through a single-shot timer in whole milliseconds: 0.0015 seconds becomes 1.
 */
#include "platform/ui/Deadline.h"

#include <QTimer>

namespace platform {

void runAfter(double seconds, std::function<void()> work) {
    QTimer::singleShot(static_cast<int>(seconds * 1000), std::move(work));
}

} // namespace platform
