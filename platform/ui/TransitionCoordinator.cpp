/*
 * Collects work in two lists until finish runs and empties them. Empty functions are turned away
 * on entry, so finish can call its entries without checking them.
 */
#include "platform/ui/TransitionCoordinator.h"

namespace platform {

void TransitionCoordinator::animateAlongsideTransition(std::function<void()> animation,
                                                       std::function<void()> completion) {
    if (animation)
        alongside_.push_back(std::move(animation));
    if (completion)
        completions_.push_back(std::move(completion));
}

void TransitionCoordinator::finish() {
    for (const auto& work : alongside_)
        work();
    for (const auto& work : completions_)
        work();
    alongside_.clear();
    completions_.clear();
}

} // namespace platform
