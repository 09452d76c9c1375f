/*
 * Puts view controllers into a real window and compares the order of their life cycle calls with a
 * written list. The screens made by the fixture write into one shared journal, and taking the
 * journal empties it, so a comparison covers only what happened since the last take. Animated
 * transitions and deferred releases move on only when a test advances the manual clock; advancing
 * by zero runs what is already due. The last tests use sizes, safe areas and rotation answers in
 * place of the journal.
 */
#include "UiTest.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"

using platform::TransitionCoordinator;
using platform::View;
using platform::ViewController;
using Style = platform::ViewController::ModalPresentationStyle;

namespace {

class ViewControllerLifeCycle : public UiTest {
protected:
    std::shared_ptr<JournalController> make(const QString& name) {
        return std::make_shared<JournalController>(name, journal);
    }
    // The controllers hold the same list object, so it is copied and then emptied in place;
    // putting a new list in its place would leave them writing into the old one.
    QStringList take() {
        QStringList events = *journal;
        journal->clear();
        return events;
    }

    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
};

} // namespace

TEST_F(ViewControllerLifeCycle, RootLoadsOnceAndAppearsInTheWindow) {
    auto root = make("A");
    window->setRootViewController(root);
    EXPECT_EQ(take(), QStringList({"A:load", "A:willAppear", "A:didAppear"}));
    // Asking for the view again has to give the loaded one; a second load would show up as another
    // A:load.
    root->view();
    EXPECT_TRUE(take().isEmpty());

    // The weak pointer watches the old root without keeping it alive. Once the test's own pointer
    // is reset, whatever still holds A lies outside the test.
    std::weak_ptr<ViewController> old = root;
    window->setRootViewController(make("B"));
    root.reset();
    EXPECT_EQ(take(), QStringList({"A:willDisappear", "A:didDisappear", "B:load", "B:willAppear",
                                   "B:didAppear"}));
    EXPECT_FALSE(old.expired()) << "released only on the next turn of the main queue";
    advance(0);
    EXPECT_TRUE(old.expired());
}

namespace {

// A screen that hands the window to another one while its view loads.
class LeavingController : public ViewController {
public:
    explicit LeavingController(std::function<void()> leave) : leave_(std::move(leave)) {}

protected:
    // Runs in the middle of the window's call that installs this controller, so the window is
    // given a second root before it is done with the first.
    void viewDidLoad() override { leave_(); }

private:
    std::function<void()> leave_;
};

} // namespace

TEST_F(ViewControllerLifeCycle, RootReplacedWhileItsViewLoadsLeavesOnlyTheNewRoot) {
    auto next = make("B");
    auto leaving =
        std::make_shared<LeavingController>([&] { window->setRootViewController(next); });
    std::weak_ptr<ViewController> gone = leaving;
    window->setRootViewController(leaving);
    // QPointer turns null by itself when the widget is destroyed, so the assertion below proves
    // that the view outlived the nested replacement, and the parent check never reads a deleted
    // widget.
    QPointer<QWidget> leftView = leaving->viewIfLoaded();
    leaving.reset();
    EXPECT_EQ(window->rootViewController(), next);
    // Only B writes to the journal here. One load and one appear pair show that the outer call,
    // when it resumes, neither repeats B's events nor puts the leaving screen back.
    EXPECT_EQ(take(), QStringList({"B:load", "B:willAppear", "B:didAppear"}));
    ASSERT_TRUE(leftView);
    EXPECT_NE(leftView->parent(), window.get());
    advance(0);
    EXPECT_TRUE(gone.expired());
}

TEST_F(ViewControllerLifeCycle, RootOfAHiddenWindowAppearsWhenTheWindowIsShown) {
    platform::Window hidden;
    auto root = make("A");
    hidden.setRootViewController(root);
    // The view loads as soon as the root is set, even in a hidden window; only the two appear
    // calls wait until the window is shown.
    EXPECT_EQ(take(), QStringList({"A:load"}));
    hidden.makeKeyAndVisible();
    EXPECT_EQ(take(), QStringList({"A:willAppear", "A:didAppear"}));
    EXPECT_EQ(root->view()->size(), platform::Window::kPhoneSize);
}

TEST_F(ViewControllerLifeCycle, FullScreenPresentationHidesThePresenterUntilDismissed) {
    auto root = make("A");
    window->setRootViewController(root);
    take();
    auto presented = make("B");
    presented->setModalPresentationStyle(Style::FullScreen);
    int presentedDone = 0;
    // The completion raises a counter and not a flag, so a completion that ran twice would fail
    // the test as well.
    root->present(presented, true, [&] { ++presentedDone; });
    EXPECT_EQ(take(), QStringList({"B:load", "A:willDisappear", "B:willAppear"}));
    EXPECT_EQ(root->presentedViewController(), presented);
    EXPECT_EQ(presented->presentingViewController(), root);
    // Stopping 0.01 s short and then adding the rest pins the end of the transition from both
    // sides: nothing completes early, and everything completes at the full duration.
    advance(ViewController::kTransitionDuration - 0.01);
    EXPECT_EQ(presentedDone, 0);
    advance(0.01);
    EXPECT_EQ(take(), QStringList({"B:didAppear", "A:didDisappear"}));
    EXPECT_EQ(presentedDone, 1);
    EXPECT_FALSE(root->view()->isVisible());

    int dismissedDone = 0;
    std::weak_ptr<ViewController> gone = presented;
    presented->dismiss(true, [&] { ++dismissedDone; });
    // The test gives up its reference while the dismissal is still running, so B has to be kept
    // alive elsewhere until its didDisappear. The last advance(0) then lets it go.
    presented.reset();
    EXPECT_EQ(take(), QStringList({"B:willDisappear", "A:willAppear"}));
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(take(), QStringList({"B:didDisappear", "A:didAppear"}));
    EXPECT_EQ(dismissedDone, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(root->view()->isVisible());
    advance(0);
    EXPECT_TRUE(gone.expired());
}

TEST_F(ViewControllerLifeCycle, APresentationOutlivesTheRootThatMadeIt) {
    auto launch = make("A");
    window->setRootViewController(launch);
    auto ad = make("B");
    ad->setModalPresentationStyle(Style::FullScreen);
    launch->present(ad, false);
    std::weak_ptr<ViewController> launchGone = launch;
    launch.reset();

    // The launch screen leaves while its full-screen page is still up.
    auto home = make("C");
    // Swaps the root under a page that is still presented. Both links have to move from the old
    // root to the new one, or the page would point at a controller that is about to be released.
    window->setRootViewControllerKeepingPresentation(home);
    advance(0);
    EXPECT_TRUE(launchGone.expired());
    EXPECT_EQ(home->presentedViewController(), ad);
    EXPECT_EQ(ad->presentingViewController(), home);
    EXPECT_TRUE(ad->view()->isVisible()) << "still on top of the new root";

    std::weak_ptr<ViewController> adGone = ad;
    ad->dismiss(false);
    ad.reset();
    advance(0);
    EXPECT_TRUE(adGone.expired());
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_TRUE(home->view()->isVisible());
}

TEST_F(ViewControllerLifeCycle, SheetsAndOverlaysLeaveThePresenterInView) {
    for (Style style : {Style::Automatic, Style::PageSheet, Style::OverFullScreen}) {
        auto root = make("A");
        window->setRootViewController(root);
        take();
        auto sheet = make("S");
        sheet->setModalPresentationStyle(style);
        root->present(sheet, false);
        // No event of A is in the list, unlike in the full-screen case, because the presenter
        // stays visible underneath. Without animation the appear pair is complete when present
        // returns, so the clock need not move.
        EXPECT_EQ(take(), QStringList({"S:load", "S:willAppear", "S:didAppear"}));
        sheet->dismiss(false);
        EXPECT_EQ(take(), QStringList({"S:willDisappear", "S:didDisappear"}));
        EXPECT_TRUE(root->view()->isVisible());
    }
}

TEST_F(ViewControllerLifeCycle, PresentationGoesToTheOutermostScreenAndStacks) {
    auto root = make("A");
    auto child = make("C");
    window->setRootViewController(root);
    root->addChildViewController(child);
    View::addSubview(root->view(), child->view());
    // Containment takes three steps in this order: register the child, insert its view, then tell
    // the child that the move is finished.
    child->didMoveToParentViewController(root.get());

    auto first = make("P1");
    child->present(first, false);
    // The child asks, but its outermost ancestor becomes the presenter. The child still reports P1
    // as presented, so either screen can be asked.
    EXPECT_EQ(first->presentingViewController(), root);
    EXPECT_EQ(child->presentedViewController(), first);

    auto second = make("P2");
    root->present(second, false);
    // The root already presents P1, so P2 goes on top of P1, which gives the chain root, P1, P2.
    EXPECT_EQ(second->presentingViewController(), first);

    // Dismissing the lower one takes everything above it away too.
    root->dismiss(false);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(first->presentedViewController(), nullptr);
}

TEST_F(ViewControllerLifeCycle, ChildScreensFollowTheirParent) {
    auto root = make("A");
    window->setRootViewController(root);
    take();
    auto child = make("C");
    root->addChildViewController(child);
    View::addSubview(root->view(), child->view());
    child->didMoveToParentViewController(root.get());
    EXPECT_EQ(take(), QStringList({"C:load", "C:willAppear", "C:didAppear"}));

    auto cover = make("F");
    cover->setModalPresentationStyle(Style::FullScreen);
    root->present(cover, false);
    // The parent is told before its child in both halves. The disappear calls announced before F
    // appears are completed only after F:didAppear.
    EXPECT_EQ(take(), QStringList({"F:load", "A:willDisappear", "C:willDisappear", "F:willAppear",
                                   "F:didAppear", "A:didDisappear", "C:didDisappear"}));

    // Removal mirrors the adding: announce the move to no parent, take the view out, then
    // unregister. The cover has already made C disappear, so these steps must add no events.
    child->willMoveToParentViewController(nullptr);
    View::removeFromSuperview(child->view());
    child->removeFromParentViewController();
    EXPECT_TRUE(root->childViewControllers().empty());
    EXPECT_TRUE(take().isEmpty()) << "a child that is not on screen does not disappear again";
}

TEST_F(ViewControllerLifeCycle, WindowResizeAnnouncesTheNewSizeBeforeLayout) {
    class Sizer : public ViewController {
    public:
        void viewWillTransitionToSize(const QSize& size,
                                      TransitionCoordinator& coordinator) override {
            sizeBefore = view()->size();
            announced = size;
            // The size is read twice: directly in the call, where the view still has its old size,
            // and in this block, which runs once the new size is in place.
            coordinator.animateAlongsideTransition([this] { sizeAlongside = view()->size(); });
        }
        QSize sizeBefore, announced, sizeAlongside;
    };
    auto root = std::make_shared<Sizer>();
    window->setRootViewController(root);
    int orientationChanges = 0;
    platform::Application application;
    // The address of the local counter serves as the observer's identity. The notification center
    // is shared and outlives the test, so the observer is removed before the counter goes out of
    // scope.
    platform::NotificationCenter::defaultCenter().addObserver(
        &orientationChanges,
        QString::fromLatin1(platform::kApplicationDidChangeStatusBarOrientationNotification),
        [&](const platform::Notification&) { ++orientationChanges; });

    window->resize(844, 390);
    EXPECT_EQ(root->sizeBefore, QSize(390, 844));
    EXPECT_EQ(root->announced, QSize(844, 390));
    EXPECT_EQ(root->sizeAlongside, QSize(844, 390));
    EXPECT_EQ(window->orientation(), platform::InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(orientationChanges, 1);
    platform::NotificationCenter::defaultCenter().removeObserver(&orientationChanges);
}

TEST_F(ViewControllerLifeCycle, SafeAreaFollowsOrientationAndTheViewsPlace) {
    auto root = make("A");
    window->setRootViewController(root);
    EXPECT_EQ(root->safeAreaInsets(), QMargins(0, 47, 0, 34));
    // Declared after the root, so it is destroyed first and leaves its parent's child list;
    // otherwise the parent view would try to delete a widget that lives on the stack.
    QWidget inner(root->view());
    // Covers y from 100 to 200. The top inset ends at 47 and the bottom one starts at 844 - 34 =
    // 810, so neither reaches it.
    inner.setGeometry(0, 100, 390, 100);
    EXPECT_EQ(View::safeAreaInsets(&inner), QMargins());
    // Covers y from 800 to 844 and so takes in the whole bottom strip of 34.
    inner.setGeometry(0, 800, 390, 44);
    EXPECT_EQ(View::safeAreaInsets(&inner), QMargins(0, 0, 0, 34));
    window->resize(844, 390);
    // The margins are left, top, right, bottom: on its side the phone has 47 at both ends, nothing
    // at the top and 21 at the bottom.
    EXPECT_EQ(root->safeAreaInsets(), QMargins(47, 0, 47, 21));
}

TEST_F(ViewControllerLifeCycle, RotationAnswersOfAPhoneByDefault) {
    ViewController plain;
    EXPECT_TRUE(plain.shouldAutorotate());
    EXPECT_EQ(plain.supportedInterfaceOrientations(), platform::kOrientationMaskAllButUpsideDown);
    EXPECT_EQ(plain.preferredInterfaceOrientationForPresentation(),
              platform::InterfaceOrientation::Portrait);
    // Each orientation is one bit: 2 + 4 + 8 + 16 = 30, with portrait as the lowest of them.
    EXPECT_EQ(platform::kOrientationMaskAll, 30u);
    EXPECT_EQ(platform::kOrientationMaskPortrait, 2u);
}
