/*
 * A tap makes the label take focus and opens the shared edit menu with a single item, whose action
 * writes the label's text to the pasteboard.
 */
#include "calculator/QVResultLabel.h"

#include "platform/foundation/Pasteboard.h"
#include "platform/ui/EditMenu.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/UIView+Additions.h"

namespace {

constexpr char kCopyKey[] = "Copy";

} // namespace

// The label takes focus only when it shows its menu: a label with a focus policy lays out
// every text it is given as a rich-text document.
QVResultLabel::QVResultLabel(QWidget* parent) : platform::Label(parent) {
    UIView::addTapGestureRecognizer(this, [this] { onOneTapGesture(); });
}

void QVResultLabel::onOneTapGesture() {
    showMenu();
}

bool QVResultLabel::becomeFirstResponder() {
    if (!canBecomeFirstResponder() || !isVisible())
        return false;
    setFocus(Qt::OtherFocusReason);
    return true;
}

void QVResultLabel::showMenu() {
    QWidget* superview = parentWidget();
    // Without a parent to hold the menu, or while the label is not visible and so refuses focus,
    // the tap does nothing.
    if (!superview || !becomeFirstResponder())
        return;
    auto& menu = platform::EditMenu::shared();
    menu.setMenuItems({platform::MenuItem{
        KelvorOxloLocalizeUtil::localizedStringForKey(kCopyKey, kCopyKey), kCopyAction}});
    const double maxX = UIView::right(this);
    const double maxY = UIView::bottom(this);
    // Scaled from the label's edges, not its size: right 320 and bottom 200 give x 80, y 50, width
    // 160, height 100.
    const QRect target = QRectF(maxX * 0.25, maxY * 0.25, maxX * 0.5, maxY * 0.5).toRect();
    menu.showMenu(
        superview, target, [](const QString& action) { return action == kCopyAction; },
        [this](const QString&) { menuCopy(); });
}

void QVResultLabel::hiddenMenu() {
    platform::EditMenu::shared().hideMenu();
}

void QVResultLabel::menuCopy() {
    hiddenMenu();
    // Read only now, so a result that changed while the menu was open is copied as it currently
    // stands.
    platform::Pasteboard::general().setString(text());
}
