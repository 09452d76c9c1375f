#pragma once

#include "platform/services/ConsentInformation.h"

#include <memory>

namespace platform {

class ViewController;

// The consent-management client's forms: an alert that asks the user for consent to use data
// for ads, with "Accept" and "Decline", neither chosen by a key unless the person moved to it
// (Escape declines). The answer is recorded in the consent information.
// Completions arrive on the main queue. Main thread only.
class ConsentForm {
public:
    static constexpr char kTitle[] = "Your privacy";
    static constexpr char kMessage[] =
        "Parlune and its advertising partners would like to use data from this device to show "
        "ads that suit you. Do you allow this?";
    static constexpr char kAccept[] = "Accept";
    static constexpr char kDecline[] = "Decline";

    using Completion = ConsentInformation::Completion;

    // Presents the form from `controller` when the consent status is "required"; otherwise
    // completes without showing anything. With no screen to present from it completes with
    // an error.
    static void loadAndPresentIfRequired(const std::shared_ptr<ViewController>& controller,
                                         Completion completion);
    // Presents the form whatever the status, so that the user can change the answer.
    static void presentPrivacyOptionsForm(const std::shared_ptr<ViewController>& controller,
                                          Completion completion);
};

} // namespace platform
