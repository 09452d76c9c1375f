#pragma once

#include <functional>
#include <vector>

namespace platform {

// Handed to controllers whose window changes size: work to run alongside the change (once
// the new size is in place) and after it.
class TransitionCoordinator {
public:
    void animateAlongsideTransition(std::function<void()> animation,
                                    std::function<void()> completion = {});

    // Runs the alongside work, then the completions, each in the order given.
    void finish();

private:
    std::vector<std::function<void()>> alongside_;
    std::vector<std::function<void()>> completions_;
};

} // namespace platform
