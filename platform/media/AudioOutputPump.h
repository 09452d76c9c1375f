#pragma once

#include "platform/foundation/Scheduler.h"
#include "platform/media/AudioOutput.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Without a sound device nothing consumes the audio output on its own. The pump does it on the
// scheduler: while something it was told about still plays, it advances the output, in short
// ticks, by the time that passed on the scheduler's clock. So a program without a device hears
// (and logs) its sounds end at real pace, and a test's manual clock ends them as it advances.
// With a device the pump does nothing. Main thread only.
class AudioOutputPump {
public:
    // The pump of the shared output on the shared scheduler.
    static AudioOutputPump& shared();

    AudioOutputPump(AudioOutput& output, Scheduler& scheduler);
    ~AudioOutputPump();
    AudioOutputPump(const AudioOutputPump&) = delete;
    AudioOutputPump& operator=(const AudioOutputPump&) = delete;

    // Keeps the output consuming for as long as `playing` answers true; call it after queuing.
    void runWhile(std::function<bool()> playing);
    // The same for a player or synthesizer that is held elsewhere: while it exists and
    // `(source->*playing)()` answers true.
    template <typename T>
    void runWhile(const std::shared_ptr<T>& source, bool (T::*playing)() const) {
        runWhile([weak = std::weak_ptr<T>(source), playing] {
            const std::shared_ptr<T> alive = weak.lock();
            return alive && (alive.get()->*playing)();
        });
    }
    bool isRunning() const { return tick_.isPending(); }

    static constexpr double kTickSeconds = 0.02;

private:
    void tick();

    AudioOutput& output_;
    Scheduler& scheduler_;
    std::vector<std::function<bool()>> playing_;
    TaskHandle tick_;
    double lastTick_ = 0;
};

} // namespace platform
