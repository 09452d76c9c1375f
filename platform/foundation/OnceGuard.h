#pragma once

#include <atomic>
#include <functional>

namespace platform {

// Runs a piece of work at most once in the life of the guard.
class OnceGuard {
public:
    // Runs `work` unless the guard has run before; answers whether it ran now.
    bool run(const std::function<void()>& work);
    bool hasRun() const { return done_.load(); }

private:
    std::atomic<bool> done_{false};
};

} // namespace platform
