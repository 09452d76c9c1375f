#pragma once

// Callbacks of the rating prompt component; each has an empty default, so a delegate
// implements only those it cares about.
class PlaudoDelegate {
public:
    virtual ~PlaudoDelegate() = default;

    // The user chose the cancel button of the prompt.
    virtual void PlaudoUserDidDeclineToRateApp() {}
};
