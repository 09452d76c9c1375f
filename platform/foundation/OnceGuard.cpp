/*
 * The atomic flag flips before the work runs, so one caller wins.
 */
#include "platform/foundation/OnceGuard.h"

namespace platform {

bool OnceGuard::run(const std::function<void()>& work) {
    if (done_.exchange(true))
        return false;
    work();
    return true;
}

} // namespace platform
