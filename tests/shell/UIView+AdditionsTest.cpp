/*
 * Drives the view helpers on real widgets inside the test window, covering geometry, child order,
 * centring, fades, the tree description and views from nibs. Each test starts from a new 300 by
 * 100 parent, and its children are indexed in the order they were created, so the order of the
 * child calls matters. Fades are stepped through with advance, and a replaced view disappears only
 * when its deferred deletion is delivered.
 */
#include "shell/UIView+Additions.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Nib.h"
#include "platform/ui/UiTest.h"

#include <QLabel>
#include <QPointer>

namespace {

class ViewAdditions : public UiTest {
protected:
    // The base class is set up first because the parent goes into its window, which then owns it.
    void SetUp() override {
        UiTest::SetUp();
        parent = new QWidget(window.get());
        parent->setGeometry(0, 0, 300, 100);
        parent->show();
    }
    QWidget* child(int width, int height) {
        auto* view = new QWidget(parent);
        view->resize(width, height);
        // A widget added to a parent that is already visible stays hidden until it is shown.
        view->show();
        return view;
    }

    QWidget* parent = nullptr;
};

TEST_F(ViewAdditions, GeometryAccessorsMoveAndResizeTheFrame) {
    QWidget* view = child(40, 20);
    UIView::setPosition(view, QPointF(10, 5));
    UIView::offset(view, QPointF(2, 3));
    EXPECT_EQ(view->geometry(), QRect(12, 8, 40, 20));
    // The right edge is x plus width, 12 + 40 = 52, and not the 51 that QRect::right() would give.
    EXPECT_EQ(UIView::right(view), 52);
    EXPECT_EQ(UIView::bottom(view), 28);
    EXPECT_EQ(UIView::boundsCenter(view), QPointF(20, 10));
    // Setting an edge moves the view and keeps its size: x becomes 100 - 40 = 60 and y 50 - 20 =
    // 30.
    UIView::setRight(view, 100);
    UIView::setBottom(view, 50);
    EXPECT_EQ(view->geometry(), QRect(60, 30, 40, 20));
    // The centre is set one axis at a time: x becomes 150 - 40 / 2 = 130 and y 50 - 20 / 2 = 40.
    UIView::setmm_center_x(view, 150);
    UIView::setmm_center_y(view, 50);
    EXPECT_EQ(view->geometry(), QRect(130, 40, 40, 20));
    UIView::setWidth(view, 10);
    UIView::setHeight(view, 6);
    EXPECT_EQ(view->geometry(), QRect(130, 40, 10, 6));
    EXPECT_TRUE(UIView::pointInsideFrame(view, QPointF(130, 40)));
    // The far edge does not belong to the frame: at width 10 it covers x from 130 up to, but not
    // including, 140.
    EXPECT_FALSE(UIView::pointInsideFrame(view, QPointF(140, 40)));
}

TEST_F(ViewAdditions, SubviewsByIndexAndReplacementKeepPlaceAndFrame) {
    QWidget* a = child(10, 10);
    QWidget* b = child(10, 10);
    QWidget* c = child(10, 10);
    b->move(30, 40);
    EXPECT_EQ(UIView::indexOfView(parent, b), 1);
    EXPECT_EQ(UIView::indexOfView(parent, window.get()), -1);
    EXPECT_EQ(UIView::viewAtIndex(parent, 2), c);
    EXPECT_EQ(UIView::viewAtIndex(parent, 3), nullptr);

    QPointer<QWidget> old = b;
    auto* replacement = new QLabel("new");
    UIView::replaceView(parent, replacement, 1);
    // The replacement was created last, yet it takes the index of the view it replaces, and the
    // old frame with it.
    EXPECT_EQ(UIView::subviews(parent), (QList<QWidget*>{a, replacement, c}));
    EXPECT_EQ(replacement->geometry(), QRect(30, 40, 10, 10));
    // The old view is deleted through the event queue. Until these events are sent, the guarded
    // pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    UIView::removeViewAtIndex(parent, 0);
    EXPECT_EQ(UIView::subviews(parent), (QList<QWidget*>{replacement, c}));
    UIView::clearSubviews(parent);
    EXPECT_TRUE(UIView::subviews(parent).isEmpty());
}

TEST_F(ViewAdditions, CentringLinesUpTheShownSubviews) {
    QWidget* a = child(40, 20);
    QWidget* hidden = child(50, 50);
    QWidget* b = child(60, 30);
    hidden->hide();
    UIView::layoutSubviewsInCenter(parent);
    // The hidden view takes no room. The shown widths, 40 + 60, leave 200 of 300, so the row
    // starts at 100 and the second view at 140. Each is centred by its own height: (100 - 20) / 2
    // = 40 and (100 - 30) / 2 = 35.
    EXPECT_EQ(a->geometry(), QRect(100, 40, 40, 20));
    EXPECT_EQ(b->geometry(), QRect(140, 35, 60, 30));
}

TEST_F(ViewAdditions, FadesInAndOutOnTheClock) {
    QWidget* view = new QWidget;
    view->resize(10, 10);
    UIView::transitionToAddSubview(parent, view, 0.5);
    EXPECT_EQ(view->parentWidget(), parent);
    EXPECT_NE(view->graphicsEffect(), nullptr) << "fading in";
    advance(0.5);
    // The effect exists only while the fade runs; a finished view is drawn without one.
    EXPECT_EQ(view->graphicsEffect(), nullptr);
    EXPECT_EQ(platform::Animation::alpha(view), 1);

    UIView::transitionToRemoveFromSuperview(view, 0.3);
    // After 0.2 of 0.3 seconds the view must still be attached. It leaves the parent only at the
    // end, with its alpha back at 1 for later use.
    advance(0.2);
    EXPECT_EQ(view->parentWidget(), parent);
    advance(0.1);
    EXPECT_EQ(view->parentWidget(), nullptr);
    EXPECT_EQ(platform::Animation::alpha(view), 1);
}

TEST_F(ViewAdditions, DescribesTheTreeOneViewALine) {
    QWidget* a = child(10, 20);
    // Moving the third view under the first makes the tree three levels deep. setParent also hides
    // it, yet it must still be listed.
    child(5, 5)->setParent(a);
    const QStringList lines = UIView::recursiveDescription(parent).split('\n');
    ASSERT_EQ(lines.size(), 4); // three views and the final line break
    EXPECT_TRUE(lines[0].startsWith("<QWidget: "));
    EXPECT_TRUE(lines[0].endsWith("frame = (0 0; 300 100)>"));
    EXPECT_TRUE(lines[1].startsWith("  |<QWidget: "));
    EXPECT_TRUE(lines[2].startsWith("  |  |<QWidget: "));
    EXPECT_TRUE(lines[3].isEmpty());
}

TEST_F(ViewAdditions, InterfaceFilesAnswerTheirFirstView) {
    QObject owner;
    platform::Nib::registerNib("TwoLabels", [](QObject* o) {
        auto* first = new QLabel("first");
        // Copying the owner's name onto the view lets the test prove that the owner reached the
        // builder.
        first->setObjectName(o->objectName());
        return QList<QObject*>{first, new QLabel("second")};
    });
    owner.setObjectName("owner");
    std::unique_ptr<QWidget> view(UIView::viewWithNib("TwoLabels", &owner));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(static_cast<QLabel*>(view.get())->text(), "first");
    EXPECT_EQ(view->objectName(), "owner");
    EXPECT_EQ(UIView::viewWithNib("NoSuchFile", &owner), nullptr);
}

} // namespace
