/*
 * Asks for consent with a two-button alert and stores the answer. Both public entries lead to
 * present, the first only while the status is Required. A button's handler records the decision
 * before it queues the completion, so a completion that reads ConsentInformation finds the new
 * answer. complete posts through the Scheduler instead of calling back directly.
 */
#include "platform/services/ConsentForm.h"

#include "platform/foundation/LocalizedTexts.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/AlertController.h"

namespace platform {

namespace {

constexpr qint64 kNoPresentingScreen = 1;

void complete(ConsentForm::Completion completion, std::optional<Error> error = std::nullopt) {
    // An empty completion is allowed and skipped, since calling an empty std::function throws.
    if (completion)
        Scheduler::shared().runSoon(
            [completion = std::move(completion), error = std::move(error)] { completion(error); });
}

void present(const std::shared_ptr<ViewController>& controller,
             ConsentForm::Completion completion) {
    // No decision is recorded on this path, so a Required status stays and the form can be shown
    // later.
    if (!controller) {
        complete(std::move(completion),
                 Error{QString::fromLatin1(ConsentInformation::kErrorDomain), kNoPresentingScreen,
                       QStringLiteral("no screen to present the consent form from")});
        return;
    }
    auto alert = std::make_shared<AlertController>(systemText(ConsentForm::kTitle),
                                                   systemText(ConsentForm::kMessage),
                                                   AlertController::Style::Alert);
    // Builds one handler per button, each with its own copy of the completion.
    const auto answer = [completion](bool accepted) {
        return [completion, accepted](const AlertAction&) {
            ConsentInformation::shared().recordDecision(accepted);
            complete(completion);
        };
    };
    alert->addAction(
        {systemText(ConsentForm::kDecline), AlertAction::Style::Cancel, answer(false)});
    alert->addAction({systemText(ConsentForm::kAccept), AlertAction::Style::Default, answer(true)});
    alert->setNeedsDeliberateChoice(true);
    controller->present(alert, true);
}

} // namespace

void ConsentForm::loadAndPresentIfRequired(const std::shared_ptr<ViewController>& controller,
                                           Completion completion) {
    if (ConsentInformation::shared().consentStatus() != ConsentInformation::ConsentStatus::Required)
        complete(std::move(completion));
    else
        present(controller, std::move(completion));
}

void ConsentForm::presentPrivacyOptionsForm(const std::shared_ptr<ViewController>& controller,
                                            Completion completion) {
    present(controller, std::move(completion));
}

} // namespace platform
