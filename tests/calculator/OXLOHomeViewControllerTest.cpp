/*
 * Tests the container that picks a calculator screen by skin number and shows it as its single
 * child. The child is made when the container's view loads, after the delegate has been called,
 * and the skin is compared again when the container reappears. The tests therefore select a skin
 * before loading the view, or change it while another screen covers the container. Skins 8 and 13
 * lead to the themed screen, and the numbers tried just outside them to the colour screen.
 */
#include "calculator/OXLOHomeViewController.h"

#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/QVCaculatorViewController.h"
#include "calculator/themes/QVSkinUtil.h"
#include "shell/ShellScreenFixture.h"

namespace {

using platform::ViewController;

// Notes what the container had when it called back.
class RecordingDelegate : public OXLOHomeViewControllerDelegate {
public:
    explicit RecordingDelegate(std::weak_ptr<OXLOHomeViewController> home)
        : home_(std::move(home)) {}
    // Looks at the child during the call, since afterwards the container already has one. The lock
    // needs no check because the container itself is making the call.
    void mainViewControllerViewDidLoad() override {
        ++calls;
        childAtCall = home_.lock()->childVC();
    }
    int calls = 0;
    std::shared_ptr<ViewController> childAtCall;

private:
    // Held weakly, so that the recorder does not keep the container alive.
    std::weak_ptr<OXLOHomeViewController> home_;
};

class HomeContainer : public ShellScreenTest {
protected:
    // The container as the window's root.
    void show() { window->setRootViewController(home); }
    // Covers the container with a full-screen screen, runs `meanwhile`, uncovers it.
    void coverAndReturn(const std::function<void()>& meanwhile) {
        // Dismissing the cover makes the container appear again, which is when it looks at the
        // skin. The clock moves on after both steps so that each transition is finished before the
        // next begins.
        auto cover = std::make_shared<ViewController>();
        cover->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
        home->present(cover, false);
        advance(1);
        meanwhile();
        cover->dismiss(false);
        advance(1);
    }

    // Made together with the fixture, but its view is not loaded yet, so a test can still choose
    // the skin or set a delegate before show().
    std::shared_ptr<OXLOHomeViewController> home = std::make_shared<OXLOHomeViewController>();
};

} // namespace

TEST_F(HomeContainer, FirstLaunchShowsTheColourScreenOfSkinTwoAfterTellingTheDelegate) {
    auto delegate = std::make_shared<RecordingDelegate>(home);
    // Set before show(), because the call comes while the view loads. No skin has been selected,
    // so 2 is the container's starting value.
    home->setDelegate(delegate);
    show();
    EXPECT_EQ(delegate->calls, 1);
    EXPECT_FALSE(delegate->childAtCall) << "the delegate hears before any screen exists";
    EXPECT_EQ(home->skinType(), 2);
    auto child = std::dynamic_pointer_cast<QVCaculatorViewController>(home->childVC());
    ASSERT_TRUE(child);
    EXPECT_EQ(home->childViewControllers().size(), 1u);
    EXPECT_EQ(child->parentViewController(), home);
    EXPECT_EQ(child->view()->parentWidget(), home->view());
    EXPECT_EQ(child->view()->size(), home->view()->size());
    EXPECT_EQ(child->appearanceState(), ViewController::AppearanceState::Appeared);

    // Swapping width and height acts as a rotation; the child must take the new size without being
    // replaced.
    window->resize(platform::Window::kPhoneSize.transposed());
    EXPECT_EQ(child->view()->size(), window->size()) << "the screen follows the window";
}

TEST_F(HomeContainer, ColourSkinNumbersAndOutOfRangeNumbersGetTheColourScreen) {
    // 7 and 14 lie directly beside the themed numbers 8 and 13, and -1 is below the lowest. The
    // number is kept as it is and not forced into a range.
    for (qint64 skin : {0, 7, 14, -1}) {
        QVSkinUtil::selectSkinType(skin);
        auto container = std::make_shared<OXLOHomeViewController>();
        // Loading the view is enough to create the child; no window is needed.
        container->loadViewIfNeeded();
        EXPECT_EQ(container->skinType(), skin);
        EXPECT_TRUE(std::dynamic_pointer_cast<QVCaculatorViewController>(container->childVC()))
            << skin;
    }
}

TEST_F(HomeContainer, ThemeSkinNumbersGetTheThemedScreen) {
    // The lowest and highest themed numbers, so a bound that is off by one would show here.
    for (qint64 skin : {8, 13}) {
        QVSkinUtil::selectSkinType(skin);
        auto container = std::make_shared<OXLOHomeViewController>();
        container->loadViewIfNeeded();
        EXPECT_TRUE(std::dynamic_pointer_cast<OXLOClassicCalcViewController>(container->childVC()))
            << skin;
    }
}

TEST_F(HomeContainer, SkinChangedWhileCoveredSwapsInANewScreenOnReturn) {
    QVSkinUtil::selectSkinType(8);
    show();
    // A weak pointer, because a strong one would keep the old screen alive and the check that it
    // is let go could never pass.
    std::weak_ptr<ViewController> first = home->childVC();

    coverAndReturn([] {});
    EXPECT_EQ(home->childVC(), first.lock()) << "the same skin keeps the screen";

    coverAndReturn([] { QVSkinUtil::selectSkinType(9); });
    EXPECT_EQ(home->skinType(), 9);
    // Held strongly, so the last comparison is against a living object whose address cannot have
    // been used again.
    const auto second = home->childVC();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first.lock()) << "one themed skin to another still makes a new screen";
    EXPECT_EQ(home->childViewControllers().size(), 1u);
    EXPECT_EQ(second->appearanceState(), ViewController::AppearanceState::Appeared);
    // The old screen may still be held by work that is already due, so that work runs before the
    // check.
    advance(0);
    EXPECT_TRUE(first.expired()) << "the replaced screen is let go";

    coverAndReturn([] { QVSkinUtil::selectSkinType(3); });
    EXPECT_TRUE(std::dynamic_pointer_cast<QVCaculatorViewController>(home->childVC()));
    EXPECT_NE(home->childVC(), second);
}

TEST_F(HomeContainer, RotationQuestionsGoToTheChildOrGetTheContainersOwnAnswers) {
    // There is no child before show(), so these answers come from the container itself. Afterwards
    // the orientation answers must equal the child's.
    EXPECT_TRUE(home->shouldAutorotate());
    EXPECT_EQ(home->supportedInterfaceOrientations(), 30u) << "not the phone rule of the base";
    show();
    const auto child = home->childVC();
    EXPECT_EQ(home->supportedInterfaceOrientations(), child->supportedInterfaceOrientations());
    EXPECT_EQ(home->preferredInterfaceOrientationForPresentation(),
              child->preferredInterfaceOrientationForPresentation());
    EXPECT_FALSE(home->needLoadAndShowParluneBannerView());
}

TEST_F(HomeContainer, SettingTheCurrentChildOrNoneChangesNothing) {
    show();
    const auto child = home->childVC();
    // Passing the current child again must not add it twice, and passing null must not leave the
    // container empty.
    home->setDisplaySubViewController(child);
    home->setDisplaySubViewController(nullptr);
    EXPECT_EQ(home->childVC(), child);
    EXPECT_EQ(home->childViewControllers().size(), 1u);
}
