#include "calculator/CalculatorKeyboard.h"

#include "calculator/CalculatorKeys.h"
#include "calculator/QVTimeApplication.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "shell/KelvorOxloLocalizeUtil.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

constexpr char kTypedLineKey[] = "Typed line";

} // namespace

CalculatorKeyboard::CalculatorKeyboard(QWidget* view, std::function<void()> copyResult)
    : QObject(view), view_(view), copyResult_(std::move(copyResult)) {
    // Given the focus by a click on the screen or when asked; Tab passes it by, as there is
    // nothing on it to read or press.
    view->setFocusPolicy(Qt::ClickFocus);
    platform::FocusRing::setShowsRing(view, false);
    // Holding the focus it is where typed keys go, and a screen reader says so.
    view->setAccessibleName(
        KelvorOxloLocalizeUtil::localizedStringForKey(QString::fromLatin1(kTypedLineKey)));
    view->installEventFilter(this);
}

void CalculatorKeyboard::takeFocus() {
    if (!view_->isAncestorOf(view_->focusWidget()))
        view_->setFocus(Qt::OtherFocusReason);
}

bool CalculatorKeyboard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* press = static_cast<const QKeyEvent*>(event);
    if (press->matches(QKeySequence::Copy)) {
        if (copyResult_)
            copyResult_();
        return true;
    }
    const std::optional<CalculatorKeys::Key> key = CalculatorKeys::keyForKeyboard(*press);
    if (!key)
        return false;
    QPointer<platform::Button> button =
        view_->findChild<platform::Button*>(CalculatorKeys::objectName(*key));
    // A key whose keypad is slid away still takes its presses: the typed line and the result
    // stay in view, and only the move-up button brings the keypad back.
    if (!button || button->isHidden() || !button->isEnabled())
        return false;
    // The key stands for a touch on its button, and counts as one for the idle time.
    if (auto* application = qobject_cast<QVTimeApplication*>(platform::Application::shared()))
        application->resetQVAppTimeOutIdleTimer();
    button->setHighlighted(true);
    button->click();
    platform::Scheduler::shared().runAfter(kPressedSeconds, [button] {
        if (button)
            button->setHighlighted(false);
    });
    return true;
}
