#pragma once

#include <memory>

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

} // namespace platform
