#pragma once

#include <thread>

namespace platform {

// Reads the system's fonts on a thread of its own while the first screen is being built: the
// first text measured or drawn would otherwise wait on the main thread until the whole font
// configuration is read. Qt's font database may be filled from any thread; a text that comes
// before it is done waits for it, as it would have anyway. Made after the QApplication, gone
// before it (the thread is joined).
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread thread_;
};

} // namespace platform
