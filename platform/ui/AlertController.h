#pragma once

#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <functional>

class QAbstractButton;
class QLineEdit;

namespace platform {

class Button;

// A choice offered by an alert.
struct AlertAction {
    enum class Style { Default, Cancel, Destructive };

    QString title;
    Style style = Style::Default;
    std::function<void(const AlertAction&)> handler;
};

// An alert (a box in the middle, optionally with text fields) or an action sheet (a list of
// choices at the bottom of a phone; on a tablet a box next to its source view). Present it like
// any screen; choosing an action dismisses it and then runs the action's handler. Tapping beside
// an action sheet chooses its cancel action.
//
// From the keyboard: it comes up with the focus in its first text field, or else on the button
// of its preferred action, the first one that is not the cancel action (the cancel action when
// it is the only one, or when any action is destructive). Enter chooses the preferred action,
// Escape the cancel action (an alert without one stays). An alert that needs a deliberate choice
// has no preferred action: it comes up with the focus on itself, and Enter chooses only the
// button the person moved to. A screen reader finds an alert as an alert message and an action
// sheet as a dialog, named by its title (or else its message).
class AlertController : public ViewController {
public:
    enum class Style { Alert, ActionSheet };

    static constexpr int kAlertWidth = 270;
    static constexpr int kPopoverWidth = 300;

    AlertController(const QString& title, const QString& message, Style style);

    QString alertTitle() const { return alertTitle_; }
    QString message() const { return message_; }
    Style preferredStyle() const { return style_; }

    void addAction(const AlertAction& action);
    const QList<AlertAction>& actions() const { return actions_; }

    void addTextField(std::function<void(QLineEdit*)> configure = {});
    QList<QLineEdit*> textFields() const;

    // For a question that comes up unasked and whose answer matters (consent, tracking, a
    // rating, skipping a version): no key chooses an action the person has not moved to.
    void setNeedsDeliberateChoice(bool needs) { needsDeliberateChoice_ = needs; }

    // Where an action sheet on a tablet points: a view and a rectangle in it.
    void setSourceView(QWidget* view) { sourceView_ = view; }
    void setSourceRect(const QRect& rect) { sourceRect_ = rect; }

    // The button of an action, by its index in actions(), once the view is loaded.
    QAbstractButton* buttonForAction(int index) const;
    // Chooses an action as a tap on its button would.
    void chooseAction(int index);
    // The box holding the content.
    QWidget* box() const { return box_; }

    QWidget* preferredFocusWidget() override;
    void performPreferredAction() override;
    void performEscape() override;

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    bool isPopover() const;
    int cancelIndex() const;
    int preferredIndex() const;
    void placeBox();

    QString alertTitle_;
    QString message_;
    Style style_;
    QList<AlertAction> actions_;
    QList<std::function<void(QLineEdit*)>> fieldSetups_;
    QList<QPointer<QLineEdit>> fields_;
    QList<Button*> buttons_;
    QPointer<QWidget> sourceView_;
    QRect sourceRect_;
    QWidget* box_ = nullptr;
    QWidget* cancelBox_ = nullptr;
    bool chosen_ = false;
    bool needsDeliberateChoice_ = false;
};

} // namespace platform
