/*
 * Builds an alert or action sheet from texts, field setups and actions gathered beforehand, and
 * turns taps and keys into one chosen action. loadView() creates the widgets once, so an action or
 * field added later gets none. The boxes lie in no layout of the backdrop; placeBox() sets their
 * geometry by hand on each layout pass. Taps, performPreferredAction() and performEscape() meet in
 * chooseAction(), which lets one choice through and runs its handler after the dismissal. An index
 * means the same entry in actions_ and buttons_, and -1 means no action.
 */
#include "platform/ui/AlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Colors.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace platform {

namespace {

constexpr int kButtonHeight = 44;
constexpr int kSheetMargin = 8;

// The dimmed area around the box; a tap on it is a tap beside the alert. It is the alert's
// view, and what a screen reader finds as the alert, with everything in it.
class Backdrop : public QWidget {
public:
    Backdrop(QAccessible::Role role, std::function<void()> tapped)
        : role_(role), tapped_(std::move(tapped)) {
        // Installed once per process, however many alerts are made. Backdrop has no Q_OBJECT, so
        // the class name passed to the factory cannot identify it and a dynamic_cast does. A null
        // answer leaves other objects to the remaining factories.
        static const bool factoryInstalled = [] {
            QAccessible::installFactory([](const QString&, QObject* object) {
                auto* backdrop = dynamic_cast<Backdrop*>(object);
                return backdrop ? new QAccessibleWidget(backdrop, backdrop->role_)
                                : static_cast<QAccessibleInterface*>(nullptr);
            });
            return true;
        }();
        Q_UNUSED(factoryInstalled);
    }

protected:
    // The press is not ignored, so it ends here and does not travel on to a parent widget.
    void mousePressEvent(QMouseEvent*) override { tapped_(); }

private:
    QAccessible::Role role_;
    std::function<void()> tapped_;
};

QFrame* makeBox(QWidget* parent) {
    auto* box = new QFrame(parent);
    // The style sheet selects by this name, which keeps the background and rounded corners off
    // frames nested in the box.
    box->setObjectName("alertBox");
    box->setStyleSheet(
        "QFrame#alertBox { background: rgba(248, 248, 248, 245); border-radius: 13px; }");
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return box;
}

QFrame* makeLine(Qt::Orientation orientation) {
    auto* line = new QFrame;
    // A fixed size sets the minimum as well as the maximum. The long side gets its minimum back to
    // 0 below, or the line would force its box to the largest width or height a widget can have;
    // only the thickness of 1 stays fixed.
    line->setFixedSize(orientation == Qt::Horizontal ? QWIDGETSIZE_MAX : 1,
                       orientation == Qt::Horizontal ? 1 : QWIDGETSIZE_MAX);
    if (orientation == Qt::Horizontal)
        line->setMinimumWidth(0);
    else
        line->setMinimumHeight(0);
    View::setBackgroundColor(line, Colors::separator());
    return line;
}

Label* makeText(const QString& text, double size, QFont::Weight weight, const QColor& color) {
    auto* label = new Label(text);
    label->setFont(Font::system(size, weight));
    label->setTextColor(color);
    label->setTextAlignment(Qt::AlignHCenter);
    label->setNumberOfLines(0);
    return label;
}

} // namespace

AlertController::AlertController(const QString& title, const QString& message, Style style)
    : alertTitle_(title), message_(message), style_(style) {
    // Chosen once, at construction: an action sheet on a tablet becomes a popover, everything else
    // covers the screen and leaves what is behind it visible.
    setModalPresentationStyle(isPopover() ? ModalPresentationStyle::Popover
                                          : ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

bool AlertController::isPopover() const {
    return style_ == Style::ActionSheet && Window::isPadIdiom();
}

void AlertController::addAction(const AlertAction& action) {
    actions_.append(action);
}

void AlertController::addTextField(std::function<void(QLineEdit*)> configure) {
    // The setup is only stored; the field it configures does not exist until loadView() runs.
    fieldSetups_.append(std::move(configure));
}

QList<QLineEdit*> AlertController::textFields() const {
    QList<QLineEdit*> fields;
    // The fields are held by guarded pointers, so one that has been destroyed is left out and the
    // list can be shorter than the number added.
    for (const auto& field : fields_)
        if (field)
            fields.append(field);
    return fields;
}

QAbstractButton* AlertController::buttonForAction(int index) const {
    // Any index out of range gives null, including the -1 that preferredIndex() returns for no
    // action.
    return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

void AlertController::chooseAction(int index) {
    // The first choice wins: a second tap or key press while the alert is being dismissed does
    // nothing. An index of -1 ends here too, which is how Escape leaves an alert without a cancel
    // action standing.
    if (chosen_ || index < 0 || index >= actions_.size())
        return;
    chosen_ = true;
    const AlertAction action = actions_[index];
    // The shared pointer keeps the controller alive until the handler has run, even if the
    // dismissal drops the last other reference. The action is copied for the same reason, so that
    // the handler does not depend on the list.
    auto run = [self = shared_from_this(), action] {
        if (action.handler)
            action.handler(action);
    };
    // An alert that is not being presented has nothing to dismiss, so its handler runs at once.
    if (presentingViewController())
        dismiss(true, run);
    else
        run();
}

int AlertController::cancelIndex() const {
    for (int i = 0; i < actions_.size(); ++i)
        if (actions_[i].style == AlertAction::Style::Cancel)
            return i;
    return -1;
}

// For Cancel and OK this gives 1, the first action that is not cancel. For Cancel and a
// destructive Delete it gives 0, so that Enter does not delete. A destructive action without a
// cancel action gives -1.
int AlertController::preferredIndex() const {
    if (needsDeliberateChoice_)
        return -1;
    const bool destructive =
        std::any_of(actions_.begin(), actions_.end(), [](const AlertAction& action) {
            return action.style == AlertAction::Style::Destructive;
        });
    if (!destructive)
        for (int i = 0; i < actions_.size(); ++i)
            if (actions_[i].style != AlertAction::Style::Cancel)
                return i;
    return cancelIndex();
}

QWidget* AlertController::preferredFocusWidget() {
    if (!fields_.isEmpty() && fields_.first())
        return fields_.first();
    QAbstractButton* preferred = buttonForAction(preferredIndex());
    // A popover hides its cancel button, and a hidden widget cannot take the focus, so the alert
    // itself gets it then.
    if (preferred && !preferred->isHidden())
        return preferred;
    // With no choice made in advance the alert itself has the focus, where a screen reader
    // reads its title and message.
    return viewIfLoaded();
}

void AlertController::performPreferredAction() {
    chooseAction(preferredIndex());
}

void AlertController::performEscape() {
    chooseAction(cancelIndex());
}

void AlertController::loadView() {
    const bool sheet = style_ == Style::ActionSheet;
    auto* root = new Backdrop(sheet ? QAccessible::Dialog : QAccessible::AlertMessage, [this] {
        // Only an action sheet reacts to a tap beside it; an alert waits for one of its buttons.
        // Without a cancel action the index is -1 and the sheet stays.
        if (style_ == Style::ActionSheet)
            chooseAction(cancelIndex());
    });
    // It holds the focus only to be read; its buttons show theirs.
    FocusRing::setShowsRing(root, false);
    // Without a title the message becomes the name and no description is set, so it is not read
    // twice.
    root->setAccessibleName(alertTitle_.isEmpty() ? message_ : alertTitle_);
    if (!alertTitle_.isEmpty())
        root->setAccessibleDescription(message_);
    // A popover leaves the screen behind it undimmed; the others lay black at 50 of 255, about a
    // fifth, over it.
    View::setBackgroundColor(root, isPopover() ? Colors::clear() : QColor(0, 0, 0, 50));
    setView(root);

    box_ = makeBox(root);
    // makeBox lays every box out as a column.
    auto* layout = static_cast<QVBoxLayout*>(box_->layout());
    if (!alertTitle_.isEmpty() || !message_.isEmpty()) {
        auto* header = new QVBoxLayout;
        header->setContentsMargins(16, sheet ? 14 : 19, 16, sheet ? 14 : 19);
        header->setSpacing(4);
        if (!alertTitle_.isEmpty())
            header->addWidget(makeText(alertTitle_, sheet ? 13 : 17, QFont::DemiBold,
                                       sheet ? Colors::systemGray() : Colors::label()));
        if (!message_.isEmpty())
            header->addWidget(makeText(message_, 13, QFont::Normal,
                                       sheet ? Colors::systemGray() : Colors::label()));
        for (const auto& setup : fieldSetups_) {
            auto* field = new QLineEdit;
            field->setFixedHeight(28);
            // The caller's setup runs before the accessible name is chosen, because the
            // placeholder or name it sets decides that choice.
            if (setup)
                setup(field);
            // A screen reader names the field by the hint it shows, else by the alert's title.
            if (field->accessibleName().isEmpty())
                field->setAccessibleName(
                    field->placeholderText().isEmpty() ? alertTitle_ : field->placeholderText());
            fields_.append(field);
            header->addWidget(field);
        }
        layout->addLayout(header);
    }

    buttons_.clear();
    for (int i = 0; i < actions_.size(); ++i) {
        const AlertAction& action = actions_[i];
        auto* button = new Button;
        button->setTitle(action.title);
        button->setTitleColor(action.style == AlertAction::Style::Destructive ? Colors::systemRed()
                                                                              : Colors::tint());
        // A sheet's cancel button is not made bold here; on a phone it gets its weight at the end,
        // with the box of its own.
        const bool bold = action.style == AlertAction::Style::Cancel && !sheet;
        button->setTitleFont(Font::system(sheet ? 20 : 17, bold ? QFont::DemiBold : QFont::Normal));
        button->setFixedHeight(sheet ? 57 : kButtonHeight);
        // The button is also the context object, so the connection ends with it. The captured
        // index stays right because actions are only ever appended.
        QObject::connect(button, &Button::clicked, button, [this, i] { chooseAction(i); });
        buttons_.append(button);
    }

    // Where each button goes: two alert actions side by side, cancel on the left, when both
    // titles fit in half the width; otherwise a column with the cancel action last, in a box of
    // its own on a phone's action sheet and left out of a tablet's popover (a tap beside it
    // cancels).
    QList<int> order;
    int cancel = -1;
    // Only the first cancel action is set aside, the same one cancelIndex() finds; a second would
    // stay among the ordinary choices.
    for (int i = 0; i < actions_.size(); ++i) {
        if (actions_[i].style == AlertAction::Style::Cancel && cancel < 0)
            cancel = i;
        else
            order.append(i);
    }
    // Half of kAlertWidth is 135, so one title whose button needs 136 sends both buttons into the
    // column.
    const bool sideBySide = !sheet && actions_.size() == 2 &&
                            std::all_of(buttons_.begin(), buttons_.end(), [](Button* b) {
                                return b->sizeHint().width() <= kAlertWidth / 2;
                            });
    if (sideBySide) {
        // OK followed by Cancel leaves order as [0], and prepending makes it [1, 0]. Without a
        // cancel action it is already [0, 1], so both entries read below exist either way.
        if (cancel >= 0)
            order.prepend(cancel);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(buttons_[order[0]]);
        row->addWidget(makeLine(Qt::Vertical));
        row->addWidget(buttons_[order[1]]);
        layout->addWidget(makeLine(Qt::Horizontal));
        layout->addLayout(row);
        return;
    }
    if (cancel >= 0 && !sheet)
        order.append(cancel);
    for (int i : order) {
        // The line separates a button from whatever is above it, header or button; the first
        // button of a box without a header gets none.
        if (layout->count() > 0)
            layout->addWidget(makeLine(Qt::Horizontal));
        layout->addWidget(buttons_[i]);
    }
    // An alert has its cancel button in the column by now, and a sheet without a cancel action
    // needs no second box.
    if (cancel < 0 || !sheet)
        return;
    if (isPopover()) {
        buttons_[cancel]->hide();
        return;
    }
    cancelBox_ = makeBox(root);
    cancelBox_->layout()->addWidget(buttons_[cancel]);
    buttons_[cancel]->setTitleFont(Font::system(20, QFont::DemiBold));
}

void AlertController::viewDidLayoutSubviews() {
    placeBox();
}

void AlertController::placeBox() {
    QWidget* root = viewIfLoaded();
    // A layout pass can come before the view is loaded or its box is made; there is nothing to
    // place then.
    if (!root || !box_)
        return;
    // Wrapped text makes the height depend on the width, so the height is asked for the width the
    // box is about to get.
    const auto heightFor = [](QWidget* box, int width) {
        return box->hasHeightForWidth() ? box->heightForWidth(width) : box->sizeHint().height();
    };
    if (style_ == Style::Alert) {
        QRect frame(0, 0, kAlertWidth, heightFor(box_, kAlertWidth));
        frame.moveCenter(root->rect().center());
        box_->setGeometry(frame);
        return;
    }
    if (isPopover()) {
        const int height = heightFor(box_, kPopoverWidth);
        // Without a source view the popover hangs on an empty rectangle in the middle of the
        // screen.
        QRect anchor(root->rect().center(), QSize(0, 0));
        if (sourceView_) {
            // A null source rectangle stands for the whole source view. The rectangle is in that
            // view's coordinates and goes through global ones to reach the root's.
            const QRect rect = sourceRect_.isNull() ? sourceView_->rect() : sourceRect_;
            anchor =
                QRect(root->mapFromGlobal(sourceView_->mapToGlobal(rect.topLeft())), rect.size());
        }
        // Below the source when it fits there, else above it, inside the screen.
        int top = anchor.top() + anchor.height() + kSheetMargin;
        // With a root 800 high, a box of 300 and a source at 700 that is 40 high, the top below
        // would be 748. Its end at 1048 is past 792, so the box goes above, at 700 - 8 - 300 =
        // 392.
        if (top + height > root->height() - kSheetMargin)
            top = anchor.top() - kSheetMargin - height;
        // qBound needs its upper limit to be no less than its lower one. The qMax ensures that
        // when the box is larger than the screen, which then starts at the margin and runs over
        // the far edge.
        top = qBound(kSheetMargin, top, qMax(kSheetMargin, root->height() - height - kSheetMargin));
        const int left = qBound(kSheetMargin, anchor.left() + (anchor.width() - kPopoverWidth) / 2,
                                qMax(kSheetMargin, root->width() - kPopoverWidth - kSheetMargin));
        box_->setGeometry(left, top, kPopoverWidth, height);
        return;
    }
    const int width = root->width() - 2 * kSheetMargin;
    // Boxes are stacked upwards from here. With a height of 800 and an inset of 34, bottom is 758;
    // a cancel box of 57 starts at 701, and the main box then ends at 693, one margin above it.
    int bottom = root->height() - View::safeAreaInsets(root).bottom() - kSheetMargin;
    if (cancelBox_) {
        const int height = heightFor(cancelBox_, width);
        cancelBox_->setGeometry(kSheetMargin, bottom - height, width, height);
        bottom -= height + kSheetMargin;
    }
    const int height = heightFor(box_, width);
    box_->setGeometry(kSheetMargin, bottom - height, width, height);
}

} // namespace platform
