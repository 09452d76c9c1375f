/*
 * Runs the life of a screen: it loads the view on first use, keeps a tree of child controllers,
 * presents one screen over another and reports appearing and disappearing. Presentation links are
 * kept on the outermost controller of a tree, so calls from a child first climb there. An
 * appearance change is a begin followed by an end, and appearance_ filters out repeats; that lets
 * explicit transitions and the view's own show and hide events report the same change without
 * doubling it. Controllers must be owned by a shared_ptr, since most of this relies on
 * shared_from_this or weak_from_this.
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PresentationContainer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QEvent>
#include <QtDebug>

namespace platform {

namespace {

// Tells a controller when its view is shown, hidden or resized.
class ViewWatcher : public QObject {
public:
    // The watcher is a child of the view and is deleted with it. It holds the controller weakly,
    // so watching a view does not keep its controller alive.
    ViewWatcher(QWidget* view, std::weak_ptr<ViewController> controller,
                std::function<void(ViewController&, QEvent::Type)> notify)
        : QObject(view), controller_(std::move(controller)), notify_(std::move(notify)) {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        // The lock keeps the controller alive during the call; if it is already gone, the event
        // passes without a notice.
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Resize)
            if (auto controller = controller_.lock())
                notify_(*controller, type);
        return false;
    }

private:
    std::weak_ptr<ViewController> controller_;
    std::function<void(ViewController&, QEvent::Type)> notify_;
};

} // namespace

// The queued function holds its own reference, so the controller lives at least until that
// function has run. It is mutable because it resets its captured pointer.
void releaseLater(std::shared_ptr<ViewController> controller) {
    Scheduler::shared().runSoon([controller]() mutable { controller.reset(); });
}

ViewController::ViewController() = default;

// A view that sits in a parent widget is deleted by that parent, so only a loose one is deleted
// here.
ViewController::~ViewController() {
    if (view_ && !view_->parentWidget())
        delete view_.data();
}

QWidget* ViewController::view() {
    // While loadView runs, loading_ stops a nested call to view() from loading again; such a call
    // gets whatever has been set so far, possibly null. The flag is cleared before viewDidLoad,
    // which can use view() normally because the view is then in place.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        // An override of loadView that sets no view still ends up with a plain widget.
        if (!view_)
            setView(new QWidget);
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::loadView() {
    setView(new QWidget);
}

void ViewController::setView(QWidget* view) {
    // A replaced view that has no parent has no other owner here, so it is deleted; one inside a
    // parent is left to it.
    if (view_ && view_ != view && !view_->parentWidget())
        delete view_.data();
    view_ = view;
    if (!view)
        return;
    // The controller must already be held by a shared_ptr at this point. Called from a
    // constructor, weak_from_this would be empty and the watcher would have nobody to tell.
    new ViewWatcher(view, weak_from_this(), [](ViewController& controller, QEvent::Type type) {
        if (type == QEvent::Resize)
            controller.viewDidLayoutSubviews();
        else
            controller.viewVisibilityChanged(type == QEvent::Show);
    });
}

void ViewController::setTitle(const QString& title) {
    title_ = title;
    navigationItem()->setTitle(title);
}

NavigationItem* ViewController::navigationItem() {
    if (!navigationItem_)
        navigationItem_ = std::make_unique<NavigationItem>();
    return navigationItem_.get();
}

// The search starts with the controller itself, so a navigation controller answers itself, and the
// nearest one up the tree wins. The cast is needed because a const method gets a pointer to const.
std::shared_ptr<NavigationController> ViewController::navigationController() const {
    auto current = std::const_pointer_cast<ViewController>(weak_from_this().lock());
    while (current) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(current))
            return navigation;
        current = current->parent_.lock();
    }
    return nullptr;
}

// Does not load the view: before loading, the insets are zero.
QMargins ViewController::safeAreaInsets() const {
    return view_ ? View::safeAreaInsets(view_) : QMargins();
}

// Null while the view is not loaded, and also when its top-level widget is not a platform Window.
Window* ViewController::window() const {
    return view_ ? qobject_cast<Window*>(view_->window()) : nullptr;
}

bool ViewController::shouldAutorotate() {
    return true;
}

InterfaceOrientationMask ViewController::supportedInterfaceOrientations() {
    return Window::isPadIdiom() ? kOrientationMaskAll : kOrientationMaskAllButUpsideDown;
}

InterfaceOrientation ViewController::preferredInterfaceOrientationForPresentation() {
    Window* window = Window::keyWindow();
    return window ? window->orientation() : InterfaceOrientation::Portrait;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this || child->parent_.lock().get() == this)
        return;
    // The old parent is left first, so the child stands in one list of children at a time. It then
    // hears of the new parent while parent_ is still empty. The matching
    // didMoveToParentViewController call is not made here.
    if (child->parent_.lock())
        child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->parent_ = weak_from_this();
    children_.push_back(child);
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent)
        return;
    // The parent's list may hold the last other reference, so this one keeps the controller alive
    // until the method ends.
    auto self = shared_from_this();
    std::erase(parent->children_, self);
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

void ViewController::willMoveToParentViewController(ViewController*) {}

void ViewController::didMoveToParentViewController(ViewController*) {}

// Climbs the child links only, not the presentation links; a controller without a parent answers
// itself.
std::shared_ptr<ViewController> ViewController::outermost() {
    auto current = shared_from_this();
    while (auto parent = current->parent_.lock())
        current = parent;
    return current;
}

// If A presents B and B presents C, a call on A gives C. A call on a child of B starts from B and
// gives C too.
std::shared_ptr<ViewController> ViewController::topOfPresentation() {
    auto current = outermost();
    while (current->presented_)
        current = current->presented_;
    return current;
}

// A child reports what its outermost container presents, because the link is stored there.
std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    auto self = std::const_pointer_cast<ViewController>(weak_from_this().lock());
    return self ? self->outermost()->presented_ : nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    auto self = std::const_pointer_cast<ViewController>(weak_from_this().lock());
    return self ? self->outermost()->presenting_.lock() : nullptr;
}

ViewController::ModalPresentationStyle ViewController::effectiveStyle() const {
    return presentationStyle_ == ModalPresentationStyle::Automatic
               ? ModalPresentationStyle::PageSheet
               : presentationStyle_;
}

// A full-screen presentation covers its presenter, which therefore goes through disappearing;
// under the other styles the presenter keeps its appeared state.
bool ViewController::hidesPresenter() const {
    return effectiveStyle() == ModalPresentationStyle::FullScreen;
}

QRect ViewController::presentedFrame(const QRect& bounds) const {
    if (effectiveStyle() != ModalPresentationStyle::PageSheet)
        return bounds;
    if (Window::isPadIdiom()) {
        // Bounds of 1024 by 768 give a centred sheet of 540 by 620. Bounds of 500 by 600 give 460
        // by 560, which leaves 20 free on each side.
        QRect sheet(0, 0, qMin(540, bounds.width() - 40), qMin(620, bounds.height() - 40));
        sheet.moveCenter(bounds.center());
        return sheet;
    }
    // A phone sheet leaves the status bar and a sliver of the screen under it in view.
    const Window* window = Window::keyWindow();
    // With a top inset of 47 the sheet starts 57 below the top of the bounds. Only the top edge
    // moves, so bounds 844 high leave a sheet 787 high.
    const int top = (window ? window->safeAreaInsets().top() : 0) + 10;
    return bounds.adjusted(0, top, 0, 0);
}

void ViewController::present(const std::shared_ptr<ViewController>& controller, bool animated,
                             std::function<void()> completion) {
    // The new screen goes over the last one already presented, so the call may come from a
    // controller anywhere in the chain.
    auto host = topOfPresentation();
    Window* window = host->window();
    // A controller can be presented once at a time and not while it is another's child. On refusal
    // the completion is not called.
    if (!controller || !window || controller->presenting_.lock() || controller->parent_.lock()) {
        qWarning() << "present: the screen cannot be presented from here";
        return;
    }
    // The host owns the presented controller, while the link back is weak, so the two do not keep
    // each other alive. Both links are set before view() is called, so a viewDidLoad that runs
    // there can already find its presenter.
    host->presented_ = controller;
    controller->presenting_ = host;

    QWidget* view = controller->view();
    auto* container = new PresentationContainer(window, controller);
    controller->presentationContainer_ = container;
    container->setGeometry(window->rect());
    if (controller->effectiveStyle() == ModalPresentationStyle::PageSheet)
        View::setBackgroundColor(container, QColor(0, 0, 0, 80));
    view->setParent(container);
    view->setGeometry(controller->presentedFrame(window->rect()));

    const bool hides = controller->hidesPresenter();
    if (hides)
        host->beginAppearanceTransition(false, animated);
    // Must come before the container is shown: the Show event then finds the controller already
    // Appearing, and viewVisibilityChanged leaves it alone. Otherwise the controller would be
    // reported as appearing without animation.
    controller->beginAppearanceTransition(true, animated);
    container->show();
    container->raise();
    view->show();
    container->takeFocus();

    // The captured pointers keep both controllers alive until the transition has ended.
    auto finish = [host, controller, hides, completion = std::move(completion)](bool) {
        controller->endAppearanceTransition();
        if (hides) {
            host->endAppearanceTransition();
            // A host that was itself presented is hidden with its whole container, otherwise just
            // its view. Its state is already Disappeared by then, so the Hide event reports
            // nothing more.
            QWidget* under = host->presentationContainer_ ? host->presentationContainer_.data()
                                                          : host->view_.data();
            if (under)
                under->hide();
        }
        if (completion)
            completion();
    };
    if (!animated) {
        finish(true);
        return;
    }
    if (controller->transitionStyle_ == ModalTransitionStyle::CoverVertical) {
        // Starts one window height down and slides up: in a window 800 high, from y 800 to y 0.
        Animation::setFrame(container, window->rect().translated(0, window->height()));
        Animation::animate(
            kTransitionDuration, [=] { Animation::setFrame(container, window->rect()); }, finish);
    } else {
        // Qt widgets cannot turn in depth, so a flip is shown as a cross-fade.
        Animation::setAlpha(container, 0);
        Animation::animate(
            kTransitionDuration, [=] { Animation::setAlpha(container, 1); }, finish);
    }
}

// Works from either side of a presentation: a controller that presents something dismisses that,
// and one that presents nothing is dismissed itself. With A presenting B and B presenting C, a
// call on B or C closes C, while a call on A closes C at once and then B. When there is nothing to
// dismiss, the completion is not called.
void ViewController::dismiss(bool animated, std::function<void()> completion) {
    auto outer = outermost();
    auto presenter = outer->presented_ ? outer : outer->presenting_.lock();
    if (!presenter || !presenter->presented_)
        return;
    auto presented = presenter->presented_;
    // Whatever the dismissed screen presents goes first, at once.
    if (presented->presented_)
        presented->dismiss(false);

    const bool hides = presented->hidesPresenter();
    presented->beginAppearanceTransition(false, animated);
    if (hides) {
        // Begun before the presenter's widget is shown again, so that its Show event finds the
        // state already Appearing and does not report a second, unanimated appearance.
        presenter->beginAppearanceTransition(true, animated);
        QWidget* under = presenter->presentationContainer_
                             ? presenter->presentationContainer_.data()
                             : presenter->view_.data();
        if (under)
            under->show();
    }
    // From now on the screen under it takes the keys, also those typed while this one still
    // fades or slides away.
    presented->beingDismissed_ = true;
    PresentationContainer* container = presented->presentationContainer_;
    if (container)
        container->giveFocusBack(presenter->presentationContainer_
                                     ? static_cast<QWidget*>(presenter->presentationContainer_)
                                     : presenter->view_.data());
    // Without a container there is nothing to move or fade, so the dismissal ends at once even if
    // animation was asked for.
    if (!animated || !container) {
        finishDismissal(presented, presenter, hides, completion);
        return;
    }
    auto finish = [presented, presenter, hides, completion](bool) {
        finishDismissal(presented, presenter, hides, completion);
    };
    // The slide needs the window's height; without a window the container fades instead.
    Window* window = presenter->window();
    if (presented->transitionStyle_ == ModalTransitionStyle::CoverVertical && window)
        Animation::animate(
            kTransitionDuration,
            [=] { Animation::setFrame(container, window->rect().translated(0, window->height())); },
            finish);
    else
        Animation::animate(
            kTransitionDuration, [=] { Animation::setAlpha(container, 0); }, finish);
}

// Settles both controllers' states, then cuts the links, then takes the widgets apart. The
// completion comes last, when the links are gone, so it can present the next screen from the same
// presenter.
void ViewController::finishDismissal(const std::shared_ptr<ViewController>& presented,
                                     const std::shared_ptr<ViewController>& under, bool hides,
                                     const std::function<void()>& completion) {
    presented->endAppearanceTransition();
    if (hides)
        under->endAppearanceTransition();
    // The notices above run overridable methods that may have changed the link, so it is cleared
    // only if it still points to this controller.
    if (under->presented_ == presented)
        under->presented_.reset();
    presented->presenting_.reset();
    if (QWidget* container = presented->presentationContainer_) {
        // Taken out first, because deleting the container would delete the view inside it. The
        // loose view then belongs to its controller again, which can be presented once more with
        // the same view.
        if (presented->view_)
            View::removeFromSuperview(presented->view_);
        View::discard(container);
    }
    // The dismissal may have been started by the dismissed screen's own code, which is still on
    // the call stack, so a reference is kept beyond this call.
    releaseLater(presented);
    if (completion)
        completion();
}

void ViewController::viewWillTransitionToSize(const QSize& size,
                                              TransitionCoordinator& coordinator) {
    // Iterates over a copy, since a child's override may add or remove children.
    const auto children = children_;
    for (const auto& child : children)
        child->viewWillTransitionToSize(size, coordinator);
}

std::vector<ViewController*> ViewController::shownChildren() const {
    std::vector<ViewController*> shown;
    for (const auto& child : children_) {
        // Reads view_ directly, so asking does not load a child's view. isHidden looks at the
        // child's own flag, not at its ancestors, so a child counts even before the container
        // around it is on screen, as when present begins the transition.
        QWidget* childView = child->view_;
        if (childView && view_ && !childView->isHidden() && view_->isAncestorOf(childView))
            shown.push_back(child.get());
    }
    return shown;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // An overridden notice may drop the last other reference to this controller, so one is held
    // until the method ends.
    auto keep = shared_from_this();
    if (appearing) {
        // A repeat in the same direction stops here, for the children too. A change of direction
        // goes through: Appearing may turn into Disappearing without viewDidAppear in between.
        if (appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing)
            return;
        appearance_ = AppearanceState::Appearing;
        viewWillAppear(animated);
    } else {
        if (appearance_ == AppearanceState::Disappeared ||
            appearance_ == AppearanceState::Disappearing)
            return;
        appearance_ = AppearanceState::Disappearing;
        viewWillDisappear(animated);
    }
    // Kept for endAppearanceTransition, which takes no argument but passes the same value on.
    animatedTransition_ = animated;
    for (ViewController* child : shownChildren())
        child->beginAppearanceTransition(appearing, animated);
}

// The state decides which notice is due, so a call with no transition under way gives none for
// this controller. It still goes on to the children.
void ViewController::endAppearanceTransition() {
    auto keep = shared_from_this();
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        viewDidAppear(animatedTransition_);
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        viewDidDisappear(animatedTransition_);
    }
    // Goes to all children, not just the shown ones: a child hidden since the begin still needs
    // its end. The copy guards against notices that change the list.
    const auto children = children_;
    for (const auto& child : children)
        child->endAppearanceTransition();
}

// Covers views that are shown or hidden directly, outside present and dismiss, by sending an
// unanimated begin and end together.
void ViewController::viewVisibilityChanged(bool visible) {
    if (!visible) {
        // Disappearing is left out, because whoever began that transition will also end it.
        if (appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing) {
            beginAppearanceTransition(false, false);
            endAppearanceTransition();
        }
        return;
    }
    // A controller that is Appearing or Appeared has been told already, by a transition or by a
    // parent that led it.
    if (appearance_ != AppearanceState::Disappeared || !view_ || !view_->isVisible())
        return;
    // Qt shows children before their parent; the outermost screen shown now leads.
    ViewController* leader = this;
    // Climbs while the parent is also untold, visible and really contains the view. If a container
    // and its child are shown together, the child's event comes first and climbs to the container;
    // a parent that has already appeared stops the climb, and the child leads itself.
    while (auto parent = leader->parent_.lock()) {
        if (parent->appearance_ != AppearanceState::Disappeared || !parent->view_ ||
            !parent->view_->isVisible() || !parent->view_->isAncestorOf(leader->view_))
            break;
        leader = parent.get();
    }
    // The begin reaches the leader's shown children as well, parent before child, so their own
    // Show events find them Appeared and add nothing.
    leader->beginAppearanceTransition(true, false);
    leader->endAppearanceTransition();
}

} // namespace platform
