/*
 * Holds the session's state in one object made on first use; setting a category replaces the
 * options whole and leaves the active flag alone.
 */
#include "platform/media/AudioSession.h"

namespace platform {

AudioSession& AudioSession::sharedInstance() {
    static AudioSession session;
    return session;
}

bool AudioSession::setCategory(Category category, unsigned options) {
    category_ = category;
    options_ = options;
    return true;
}

bool AudioSession::setActive(bool active) {
    active_ = active;
    return true;
}

} // namespace platform
