/*
 * Checks the controller helpers in a live window: whether a view is attached, which controller
 * counts as the parent, and how a view is exchanged for one from a nib. The first two tests set
 * controllers as root, child or presented and call advance before asking. The reload test arranges
 * the view among siblings by hand, since its place must survive the exchange.
 */
#include "shell/UIViewController+x.h"

#include "platform/ui/Nib.h"
#include "platform/ui/UiTest.h"
#include "shell/UIView+Additions.h"

namespace {

using ControllerHelpers = UiTest;

TEST_F(ControllerHelpers, AttachmentAnswersNeverLoadTheView) {
    platform::ViewController loose;
    EXPECT_FALSE(UIViewController::isViewAttachToSuperview(loose));
    EXPECT_FALSE(UIViewController::isViewAttachToWindow(loose));
    // Both answers above must come without creating the view, so asking has no side effect.
    EXPECT_FALSE(loose.isViewLoaded());

    auto shown = std::make_shared<platform::ViewController>();
    window->setRootViewController(shown);
    advance(1);
    EXPECT_TRUE(UIViewController::isViewAttachToSuperview(*shown));
    EXPECT_TRUE(UIViewController::isViewAttachToWindow(*shown));
}

TEST_F(ControllerHelpers, ParentIsThePresenterFirst) {
    auto home = std::make_shared<platform::ViewController>();
    auto child = std::make_shared<platform::ViewController>();
    auto sheet = std::make_shared<platform::ViewController>();
    window->setRootViewController(home);
    home->addChildViewController(child);
    home->present(sheet, false);
    advance(1);
    // The child reaches home as its container and the sheet as its presenter, while home has
    // neither and gives null.
    EXPECT_EQ(UIViewController::parentViewController_x(*child), home);
    EXPECT_EQ(UIViewController::parentViewController_x(*sheet), home);
    EXPECT_EQ(UIViewController::parentViewController_x(*home), nullptr);
}

TEST_F(ControllerHelpers, ReloadedViewTakesTheOldOnesCentreAndPlace) {
    platform::Nib::registerNib("Panel", [](QObject*) {
        auto* panel = new QWidget;
        panel->resize(40, 20);
        return QList<QObject*>{panel};
    });
    auto* host = new QWidget(window.get());
    host->setGeometry(0, 0, 300, 300);
    // One sibling is made before the controller's view and one after, so the view has index 1. A
    // panel merely appended in its place would end up at 2.
    auto* before = new QWidget(host);
    platform::ViewController controller;
    controller.view()->setParent(host);
    controller.view()->setGeometry(100, 100, 60, 60);
    new QWidget(host);
    QWidget* old = controller.view();

    UIViewController::reloadViewForNib(controller, "Panel");
    QWidget* panel = controller.view();
    ASSERT_NE(panel, old);
    EXPECT_EQ(panel->size(), QSize(40, 20));
    // The old centre is 100 + 60 / 2 = 130 both ways. The panel keeps its own 40 by 20, so its
    // corner has to move to (110, 120).
    EXPECT_EQ(UIView::boundsCenter(panel) + panel->pos(), QPointF(130, 130));
    EXPECT_EQ(UIView::indexOfView(host, panel), 1);
    EXPECT_EQ(UIView::indexOfView(host, before), 0);

    UIViewController::reloadViewForNib(controller, "NoSuchNib");
    EXPECT_EQ(controller.view(), panel) << "nothing changes without a view";
}

} // namespace
