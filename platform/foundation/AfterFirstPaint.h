#pragma once

#include <functional>

namespace platform {

// Work that the first frame on screen does not need (writing preferences, warming caches).
// From the start of the application until its window has painted once, such work is held and
// then run on the main queue a frame later, in the order it came; at any other time, and in
// programs that never hold it, it runs at once. Main thread only.
class AfterFirstPaint {
public:
    // How long after the first paint the held work starts.
    static constexpr double kHandOverDelaySeconds = 0.016;

    // Holds work from now until `painted` or the application's quit.
    static void hold();
    // The first frame is on screen: the held work is handed to the main queue.
    static void painted();
    static bool isHolding();
    // Runs `work` now, or after the first paint while work is held.
    static void run(std::function<void()> work);
    // Runs `work` soon on the main queue, and not before the first paint while work is held.
    static void runSoon(std::function<void()> work);
};

} // namespace platform
