/*
 * Exercises layout, scrolling, sliders, gestures, gradients and text input by setting up real
 * widgets and comparing geometry, pixels and callback counts. Input is sent as synthetic mouse
 * events in the coordinates of the receiving widget, and gestures that depend on time are stepped
 * with advance(). Signals and recognisers report into local counters, which the tests compare
 * after each step. A small grid class supplies items to the collection view and remembers which
 * ones were chosen.
 */
#include "UiTest.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/SyntheticTouch.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

using platform::CollectionView;
using platform::CollectionViewCell;
using platform::IndexPath;
using platform::View;

namespace {

using Controls = UiTest;

// Plays both roles for a collection view. Changing count has no effect on the layout until
// reloadData() is called. The view gets plain pointers to this object, so the test declares the
// grid first and the view is destroyed before it.
class Grid : public platform::CollectionViewDataSource, public platform::CollectionViewDelegate {
public:
    int numberOfItemsInSection(CollectionView*, int) override { return count; }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath&) override {
        // The identifier has to match the one given to registerCell() before the first reload.
        return view->dequeueReusableCell("cellIdentifier");
    }
    QSizeF sizeForItemAtIndexPath(CollectionView*, const IndexPath&) override {
        // Two columns share the width of 390 after two insets and one gap of 10 each: (390 - 30) *
        // 0.5 = 180. The height is 180 * 1.7787 = 320.17, which becomes 320 in the frames.
        const double w = (390 - 30) * 0.5;
        return QSizeF(w, w * 1.7787);
    }
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& at) override {
        chosen.push_back(at);
    }
    int count = 14;
    std::vector<IndexPath> chosen;
};

} // namespace

TEST_F(Controls, FlowLayoutFillsRowsAndCentresALoneItem) {
    Grid grid;
    CollectionView view(window.get());
    view.setGeometry(window->rect());
    view.setSectionInset(QMargins(10, 10, 10, 10));
    view.setMinimumInteritemSpacing(10);
    view.registerCell("cellIdentifier", [] { return new CollectionViewCell; });
    view.setDataSource(&grid);
    view.setDelegate(&grid);
    view.show();
    view.reloadData();
    EXPECT_EQ(view.frameForItemAtIndexPath({0, 0}), QRect(10, 10, 180, 320));
    // Left inset, first cell and gap: 10 + 180 + 10 = 200. The third item no longer fits beside
    // them and opens the second row at 340.
    EXPECT_EQ(view.frameForItemAtIndexPath({0, 1}).left(), 200);
    EXPECT_EQ(view.frameForItemAtIndexPath({0, 2}).top(), 10 + 320 + 10);

    // With three items the last one is alone in its row and is centred at 105, not placed at the
    // left inset of 10.
    grid.count = 3;
    view.reloadData();
    EXPECT_EQ(view.frameForItemAtIndexPath({0, 2}).left(), (390 - 180) / 2);

    tap(view.cellForItemAtIndexPath({0, 1}));
    ASSERT_EQ(grid.chosen.size(), 1u);
    EXPECT_EQ(grid.chosen[0], (IndexPath{0, 1}));
}

TEST_F(Controls, AutoresizingSharesTheParentsGrowth) {
    QWidget parent(window.get());
    parent.setGeometry(0, 0, 400, 800);
    QWidget table(&parent), banner(&parent);
    table.setGeometry(parent.rect());
    View::setAutoresizingMask(&table, View::FlexibleWidth | View::FlexibleHeight);
    // The margins are 40 left, 40 right and 50 below. Width, height and bottom margin are not
    // flexible, so they have to survive the resize.
    banner.setGeometry(40, 700, 320, 50);
    View::setAutoresizingMask(&banner, View::FlexibleLeftMargin | View::FlexibleRightMargin |
                                           View::FlexibleTopMargin);
    parent.show();
    // The width grows by 400, shared equally by the two side margins: 40 + 200 = 240. The height
    // shrinks by 400, all of it taken from the top margin: 700 - 400 = 300.
    parent.resize(800, 400);
    EXPECT_EQ(table.geometry(), QRect(0, 0, 800, 400));
    EXPECT_EQ(banner.geometry(), QRect(240, 300, 320, 50))
        << "centred, same distance from the bottom";
}

TEST_F(Controls, AutoresizingFollowsGrowthBeforeTheFirstShow) {
    QWidget parent(window.get());
    parent.setGeometry(0, 0, 100, 30);
    QWidget list(&parent);
    list.setGeometry(parent.rect());
    View::setAutoresizingMask(&list, View::FlexibleWidth | View::FlexibleHeight);
    // Qt holds back the resize events of a hidden widget until it is shown, so both changes of
    // size may arrive as one. The list still has to gain the whole growth from 100 by 30, which is
    // 290 each way, giving 390 by 320.
    parent.setGeometry(0, 0, 390, 300);
    parent.resize(390, 320);
    parent.show();
    EXPECT_EQ(list.geometry(), QRect(0, 0, 390, 320));
}

TEST_F(Controls, ScrollViewOffsetsAndDragging) {
    platform::ScrollView scroll(window.get());
    scroll.setGeometry(0, 0, 100, 40);
    scroll.setShowsHorizontalScrollIndicator(false);
    scroll.setShowsVerticalScrollIndicator(false);
    scroll.show();
    // Content 300 wide in a view 100 wide can scroll by at most 200, the offset set below.
    scroll.setContentSize(QSize(300, 40));
    int scrolled = 0;
    QObject::connect(&scroll, &platform::ScrollView::didScroll, [&] { ++scrolled; });
    scroll.setContentOffset(QPoint(200, 0));
    EXPECT_EQ(scroll.contentOffset(), QPoint(200, 0));
    EXPECT_EQ(scrolled, 1);
    // The pointer moves 40 to the right with the button down, and the content follows it: 200 - 40
    // = 160.
    sendMouse(scroll.viewport(), QEvent::MouseButtonPress, QPoint(50, 20));
    sendMouse(scroll.viewport(), QEvent::MouseMove, QPoint(90, 20));
    sendMouse(scroll.viewport(), QEvent::MouseButtonRelease, QPoint(90, 20));
    EXPECT_EQ(scroll.contentOffset(), QPoint(160, 0)) << "dragging right shows what lies left";
    scroll.setContentOffset(QPoint(-5, 0));
    EXPECT_EQ(scroll.contentOffset(), QPoint(0, 0)) << "no bouncing past the start";
}

TEST_F(Controls, SliderKeepsARealRange) {
    platform::Slider slider;
    slider.setMinimumValue(0.5);
    slider.setMaximumValue(1.5);
    std::vector<double> seen;
    // Connected only after the range is set, so that seen holds nothing but the two changes made
    // below.
    QObject::connect(&slider, &platform::Slider::floatValueChanged,
                     [&](double value) { seen.push_back(value); });
    slider.setFloatValue(1.25);
    EXPECT_DOUBLE_EQ(slider.floatValue(), 1.25);
    // A value above the range is clamped to 1.5. It still differs from 1.25, so the signal is sent
    // a second time.
    slider.setFloatValue(9);
    EXPECT_DOUBLE_EQ(slider.floatValue(), 1.5);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0], 1.25);
}

TEST_F(Controls, TapAndSwipeGestures) {
    QWidget keypad(window.get());
    keypad.setGeometry(0, 400, 390, 400);
    platform::Button key(&keypad);
    key.setGeometry(10, 10, 80, 80);
    keypad.show();
    int taps = 0, swipes = 0;
    new platform::TapGestureRecognizer(&keypad, [&] { ++taps; });
    new platform::SwipeGestureRecognizer(&keypad, platform::SwipeGestureRecognizer::Direction::Down,
                                         [&] { ++swipes; });
    tap(&keypad, QPoint(200, 200));
    EXPECT_EQ(taps, 1);

    // A downward swipe that starts on a key still counts; a short or sideways one does not.
    const struct {
        // The release point, in the key's coordinates. From the press at (40, 10) the moves are 80
        // down, 40 down, 80 down with 100 sideways, and 70 up; only the first is a swipe.
        QPoint to;
        bool counts;
    } cases[] = {{{40, 90}, true}, {{40, 50}, false}, {{140, 90}, false}, {{40, -60}, false}};
    for (const auto& c : cases) {
        const int before = swipes;
        // The events go to the key although the recogniser was set up for the keypad, so it has to
        // notice touches that start on a child.
        sendMouse(&key, QEvent::MouseButtonPress, QPoint(40, 10));
        sendMouse(&key, QEvent::MouseButtonRelease, c.to);
        EXPECT_EQ(swipes - before, c.counts ? 1 : 0) << c.to.x() << "," << c.to.y();
    }
}

TEST_F(Controls, AButtonWhoseClickDeletesItIsNotTouchedAfterwards) {
    // As when its action closes the screen it stands on and the screen goes at once.
    QPointer<platform::Button> button = new platform::Button(window.get());
    button->setGeometry(10, 100, 80, 44);
    button->show();
    int clicks = 0;
    // The handler deletes the button while its click is still being delivered. Neither the button
    // nor the tap helper may use the object once the signal returns.
    QObject::connect(button, &platform::Button::clicked, [&clicks, &button] {
        ++clicks;
        delete button.data();
    });
    platform::SyntheticTouch::tap(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button.isNull());
}

TEST_F(Controls, LongPressFiresOnceAfterHoldingStill) {
    using platform::LongPressGestureRecognizer;
    QWidget area(window.get());
    area.setGeometry(0, 0, 200, 200);
    area.show();
    int presses = 0;
    new LongPressGestureRecognizer(&area, [&] { ++presses; });

    sendMouse(&area, QEvent::MouseButtonPress, QPoint(50, 50));
    // Stops a hundredth of a second short of the required time, so the next step lands on the
    // deadline itself. Holding on for 5 more seconds must not fire again.
    advance(LongPressGestureRecognizer::kMinimumPressDuration - 0.01);
    EXPECT_EQ(presses, 0);
    advance(0.01);
    EXPECT_EQ(presses, 1);
    advance(5);
    sendMouse(&area, QEvent::MouseButtonRelease, QPoint(50, 50));
    EXPECT_EQ(presses, 1);

    // Letting go early, or moving away, is no long press.
    sendMouse(&area, QEvent::MouseButtonPress, QPoint(50, 50));
    // Releasing has to cancel the pending press, otherwise it would fire while a later step moves
    // time on.
    advance(0.3);
    sendMouse(&area, QEvent::MouseButtonRelease, QPoint(50, 50));
    sendMouse(&area, QEvent::MouseButtonPress, QPoint(50, 50));
    // Moving 30 pixels ends the attempt, although the button then stays down for a full second.
    sendMouse(&area, QEvent::MouseMove, QPoint(80, 50));
    advance(1);
    sendMouse(&area, QEvent::MouseButtonRelease, QPoint(80, 50));
    EXPECT_EQ(presses, 1);
}

TEST_F(Controls, GradientFadesFromItsColourToClear) {
    platform::GradientView fade(window.get());
    fade.setGeometry(0, 0, 60, 10);
    // The points are fractions of the view's size, so this gradient runs from left to right at
    // half height.
    fade.setStartPoint(QPointF(0, 0.5));
    fade.setEndPoint(QPointF(1, 0.5));
    // Both colours share their red, green and blue parts, so that only the opacity changes along
    // the way.
    fade.setColors({QColor(61, 62, 65), QColor(61, 62, 65, 0)});
    fade.show();
    EXPECT_TRUE(fade.testAttribute(Qt::WA_TransparentForMouseEvents));
    QImage image(fade.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren without the window background leaves the image transparent wherever the view
    // paints nothing. The first of the 60 columns is then almost opaque and the last almost clear.
    fade.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_GT(image.pixelColor(0, 5).alpha(), 240);
    EXPECT_LT(image.pixelColor(59, 5).alpha(), 15);
}

TEST_F(Controls, TextViewShowsItsAccessoryWhileFocused) {
    platform::TextView text(window.get());
    text.setGeometry(0, 0, 390, 300);
    auto* bar = new QWidget;
    bar->resize(320, 40);
    text.setInputAccessoryView(bar);
    text.show();
    text.setText("rent");
    EXPECT_EQ(text.text(), "rent");
    EXPECT_FALSE(bar->isVisible());
    // Qt gives keyboard focus only within the active window. Where the platform still refuses it,
    // the test is skipped, because the accessory cannot be shown.
    QApplication::setActiveWindow(window.get());
    text.becomeFirstResponder();
    if (!text.isFirstResponder())
        GTEST_SKIP() << "this platform gives no focus";
    EXPECT_TRUE(bar->isVisible());
    // The bar is stretched from 320 to the full width of 390 and sits at the bottom of the text
    // view: 300 - 40 = 260.
    EXPECT_EQ(bar->geometry(), QRect(0, 260, 390, 40));
    text.resignFirstResponder();
    EXPECT_FALSE(bar->isVisible());
}
