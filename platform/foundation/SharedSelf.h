#pragma once

#include <memory>
#include <utility>

namespace platform {

// An object that shares itself through a base class, as its own class: for the closures that
// keep it alive or look for it later. The base hands out pointers to the base; the object
// behind them is `self`, so the downcast always holds.
template <class Self> std::shared_ptr<Self> sharedSelf(Self* self) {
    return std::static_pointer_cast<Self>(self->shared_from_this());
}

// The same as a weak pointer; empty while no shared pointer owns `self`.
template <class Self> std::weak_ptr<Self> weakSelf(Self* self) {
    return std::static_pointer_cast<Self>(self->weak_from_this().lock());
}

// A callback for work that may outlive `self` (a model's outputs, a delay, a reply, an ad's
// completion): while `self` lives it calls `action` with it, keeping it alive for the call, and
// once `self` is gone it does nothing. The callback holds `self` weakly.
template <class Self, class Action> auto whileAlive(Self* self, Action action) {
    return [weak = weakSelf(self), action = std::move(action)](auto&&... arguments) {
        if (const auto alive = weak.lock())
            action(*alive, std::forward<decltype(arguments)>(arguments)...);
    };
}

} // namespace platform
