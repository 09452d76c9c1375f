#pragma once

#include <functional>

namespace platform {

// The thread of the application object; before one exists every thread counts as main.
bool isMainThread();

// Runs `work` at once on the main thread; from any other thread, runs it on the main thread
// and waits until it has finished. A caller must not hold the main thread waiting on itself.
void runOnMainThreadSync(const std::function<void()>& work);

// Runs `work` at once on the main thread; from any other thread, hands it to the main queue and
// returns without waiting, for callers that need no answer.
void runOnMainThreadOrPost(std::function<void()> work);

} // namespace platform
