/*
 * Each tick advances the output by the time elapsed since the last one, drops the predicates that
 * answer false and schedules the next tick only while some remain.
 */
#include "platform/media/AudioOutputPump.h"

namespace platform {

AudioOutputPump& AudioOutputPump::shared() {
    static AudioOutputPump pump(AudioOutput::shared(), Scheduler::shared());
    return pump;
}

AudioOutputPump::AudioOutputPump(AudioOutput& output, Scheduler& scheduler)
    : output_(output), scheduler_(scheduler) {}

AudioOutputPump::~AudioOutputPump() {
    tick_.cancel();
}

void AudioOutputPump::runWhile(std::function<bool()> playing) {
    if (output_.hasDevice() || !playing)
        return;
    playing_.push_back(std::move(playing));
    // The pending tick will cover this sound too; resetting lastTick_ here would lose the time
    // already elapsed since the last tick.
    if (tick_.isPending())
        return;
    lastTick_ = scheduler_.uptime();
    tick_ = scheduler_.runAfter(kTickSeconds, [this] { tick(); });
}

void AudioOutputPump::tick() {
    // A clock swapped meanwhile may stand behind the last tick; the output ignores that span.
    const double now = scheduler_.uptime();
    output_.advance(now - lastTick_);
    lastTick_ = now;
    // Asked after advance(), whose callbacks may just have ended a sound.
    std::erase_if(playing_, [](const auto& playing) { return !playing(); });
    if (!playing_.empty())
        tick_ = scheduler_.runAfter(kTickSeconds, [this] { tick(); });
}

} // namespace platform
