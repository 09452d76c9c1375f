#pragma once

#include "platform/foundation/Error.h"

// Callbacks of the rating prompt component; each has a default, so a delegate implements only
// those it cares about. The two questions answer yes unless a delegate says otherwise.
class PlaudoDelegate {
public:
    virtual ~PlaudoDelegate() = default;

    // A lookup that a prompt or the review page waited for failed, or the page did not open.
    virtual void PlaudoCouldNotConnectToAppStore(const platform::Error&) {}
    // The launch bookkeeping saw a first launch or a changed version.
    virtual void PlaudoDidDetectAppUpdate() {}
    // Asked after a successful lookup for a prompt; no cancels that prompt.
    virtual bool PlaudoShouldPromptForRating() { return true; }
    virtual void PlaudoDidPromptForRating() {}
    virtual void PlaudoUserDidAttemptToRateApp() {}
    // The user chose the cancel button of the prompt.
    virtual void PlaudoUserDidDeclineToRateApp() {}
    virtual void PlaudoUserDidRequestReminderToRateApp() {}
    // Asked after the user chose to rate; no stops before the review page is opened.
    virtual bool PlaudoShouldOpenAppStore() { return true; }
    virtual void PlaudoDidOpenAppStore() {}
};
