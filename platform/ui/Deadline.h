#pragma once

#include <functional>

namespace platform {

// Runs `work` on the main queue once `seconds` have passed on the application's clock
// (0: on the next turn of the queue). Every deferred step of the interface layer goes through it.
void runAfter(double seconds, std::function<void()> work);

} // namespace platform
