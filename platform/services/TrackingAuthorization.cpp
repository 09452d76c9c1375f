/*
 * Keeps the user's tracking answer in the standard user defaults and asks for it in a dialog while
 * none is stored. A request either completes with the current status or presents an alert whose
 * two actions store the answer and then complete. Completions from both paths go through the
 * scheduler, so callers get them in the same way.
 */
#include "platform/services/TrackingAuthorization.h"

#include "platform/foundation/LocalizedTexts.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

const QString kStatusKey = QStringLiteral("TrackingAuthorizationStatus");

void complete(const TrackingAuthorization::Completion& completion,
              TrackingAuthorization::Status status) {
    // Queued even when the status is already known, so a completion does not run inside the
    // request call itself. An empty completion is ignored.
    if (completion)
        Scheduler::shared().runSoon([completion, status] { completion(status); });
}

void answer(const TrackingAuthorization::Completion& completion,
            TrackingAuthorization::Status status) {
    UserDefaults& defaults = UserDefaults::standard();
    // Stored before the completion is queued, so that a completion reading the status finds the
    // new answer.
    defaults.setInteger(kStatusKey, qint64(status));
    defaults.synchronize();
    complete(completion, status);
}

} // namespace

TrackingAuthorization::Status TrackingAuthorization::trackingAuthorizationStatus() {
    const qint64 stored = UserDefaults::standard().integer(kStatusKey);
    // A stored number outside the enumeration, such as 7, counts as no answer, so the cast below
    // only sees 0 to 3.
    if (stored < qint64(Status::NotDetermined) || stored > qint64(Status::Authorized))
        return Status::NotDetermined;
    return Status(stored);
}

void TrackingAuthorization::requestTrackingAuthorization(Completion completion) {
    const Status status = trackingAuthorizationStatus();
    Window* window = Window::keyWindow();
    const auto chain =
        window ? window->presentationChain() : std::vector<std::shared_ptr<ViewController>>{};
    // Without a screen to present on, the status stays undetermined and nothing is stored, so a
    // later request can still ask.
    if (status != Status::NotDetermined || chain.empty()) {
        complete(completion, status);
        return;
    }
    auto alert = std::make_shared<AlertController>(systemText(kTitle), systemText(kMessage),
                                                   AlertController::Style::Alert);
    // Asking not to track is the way out of the dialog, as Escape is.
    alert->addAction({systemText(kAskNotToTrack), AlertAction::Style::Cancel,
                      [completion](const AlertAction&) { answer(completion, Status::Denied); }});
    alert->addAction(
        {systemText(kAllow), AlertAction::Style::Default,
         [completion](const AlertAction&) { answer(completion, Status::Authorized); }});
    alert->setNeedsDeliberateChoice(true);
    chain.back()->present(alert, true);
}

void TrackingAuthorization::reset() {
    UserDefaults::standard().remove(kStatusKey);
    UserDefaults::standard().synchronize();
}

} // namespace platform
