#include "platform/media/SpeechUtterance.h"

#include <algorithm>
#include <cmath>
#include <espeak-ng/speak_lib.h>

namespace platform {

void SpeechUtterance::setRate(float rate) {
    // std::clamp lets NaN through; the normal rate stands in for it.
    rate_ = std::isnan(rate) ? kDefaultSpeechRate
                             : std::clamp(rate, kMinimumSpeechRate, kMaximumSpeechRate);
}

int SpeechUtterance::wordsPerMinute() const {
    // Two straight lines through (slowest, espeak-ng's minimum), (normal, espeak-ng's normal)
    // and (fastest, espeak-ng's maximum), so that the normal rate sounds natural and either end
    // of the scale reaches espeak-ng's limit.
    const float below = (rate_ - kMinimumSpeechRate) / (kDefaultSpeechRate - kMinimumSpeechRate);
    const float above = (rate_ - kDefaultSpeechRate) / (kMaximumSpeechRate - kDefaultSpeechRate);
    const float wpm = rate_ <= kDefaultSpeechRate
                          ? espeakRATE_MINIMUM + below * (espeakRATE_NORMAL - espeakRATE_MINIMUM)
                          : espeakRATE_NORMAL + above * (espeakRATE_MAXIMUM - espeakRATE_NORMAL);
    return int(std::lround(wpm));
}

} // namespace platform
