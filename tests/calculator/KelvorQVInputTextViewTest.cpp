/*
 * Checks how a one-line text field places its text, scrolls sideways and fades an edge where text
 * runs out of view. Each test starts with a fresh view 200 wide and 30 high, changes its text,
 * font, colours, frame or scroll position, and reads the outcome back from the label, the scroll
 * view or the two fades. Offset 0 is the start of a line, and content width minus view width is
 * its end.
 */
#include "calculator/KelvorQVInputTextView.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Font.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiTest.h"
#include "support/QtPrinters.h"

#include <QFontMetricsF>
#include <QtMath>

namespace {

class InputTextView : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view = new KelvorQVInputTextView(window.get(), QRect(10, 100, 200, 30));
        view->show();
    }

    int offset() const { return view->scrollView()->contentOffset().x(); }
    // isHidden() reads the fade's own flag, so the answer does not depend on whether its parents
    // are on screen.
    bool leftFade() const { return !view->leftFadeView()->isHidden(); }
    bool rightFade() const { return !view->rightFadeView()->isHidden(); }
    // A line about `factor` times as wide as the view.
    QString line(double factor) const {
        // Grows in steps of three characters, measured in the view's current font, so a factor of
        // 2 gives at least 400 pixels and always something to scroll.
        QString text = "12+3";
        while (QFontMetricsF(view->font()).horizontalAdvance(text) < 200 * factor)
            text += "x45";
        return text;
    }

    KelvorQVInputTextView* view = nullptr;
};

TEST_F(InputTextView, StartsEmptyWithItsDefaults) {
    EXPECT_EQ(view->text(), std::nullopt);
    EXPECT_EQ(platform::Font::size(view->font()), KelvorQVInputTextView::kFontSize);
    EXPECT_EQ(view->textColor(), platform::Colors::label());
    EXPECT_EQ(view->fadeColor(), std::nullopt);
    EXPECT_EQ(view->leftFadeView()->colors(),
              (QList<QColor>{Qt::black, platform::Colors::clear()}));
    EXPECT_EQ(view->rightFadeView()->colors(),
              (QList<QColor>{platform::Colors::clear(), Qt::black}));
    EXPECT_FALSE(leftFade());
    EXPECT_FALSE(rightFade());
}

TEST_F(InputTextView, ShortLineStandsAtTheRightEdgeWithoutFades) {
    view->setText("12+3");
    EXPECT_EQ(view->textLabel()->geometry(), QRect(0, 0, 200, 30));
    EXPECT_EQ(view->textLabel()->textAlignment(), Qt::AlignRight);
    EXPECT_EQ(offset(), 0);
    EXPECT_FALSE(leftFade());
    EXPECT_FALSE(rightFade());
}

TEST_F(InputTextView, LongLineShowsItsEndAndDraggingShowsTheStart) {
    const QString text = line(2);
    view->setText(text);
    // The content width is a whole number, rounded up: an advance of 400.4 gives 401, and the end
    // of the line is then at offset 201.
    const int width = qCeil(QFontMetricsF(view->font()).horizontalAdvance(text));
    EXPECT_EQ(view->scrollView()->contentSize(), QSize(width, 30));
    EXPECT_EQ(offset(), width - 200);
    EXPECT_TRUE(leftFade());
    EXPECT_FALSE(rightFade());

    QWidget* viewport = view->scrollView()->viewport();
    sendMouse(viewport, QEvent::MouseButtonPress, QPoint(20, 15));
    // The drag is as long as the whole content, further than the width - 200 needed, so the offset
    // also has to stop at 0.
    sendMouse(viewport, QEvent::MouseMove, QPoint(20 + width, 15));
    sendMouse(viewport, QEvent::MouseButtonRelease, QPoint(20 + width, 15));
    EXPECT_EQ(offset(), 0);
    EXPECT_FALSE(leftFade());
    EXPECT_TRUE(rightFade());

    view->scrollView()->setContentOffset(QPoint(10, 0));
    EXPECT_TRUE(leftFade());
    EXPECT_TRUE(rightFade());

    // The offset was 10 before this call, so keeping the old place would fail the check below.
    view->setText(text + "+6");
    EXPECT_GT(offset(), width - 200) << "a new key moves back to the end";
    EXPECT_FALSE(rightFade());
}

TEST_F(InputTextView, ShortLineAfterALongOneIsNotLeftShifted) {
    view->setText(line(3));
    // Without a shifted line to begin with, the zero offset expected below would prove nothing.
    ASSERT_GT(offset(), 0);
    view->setText("7");
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(view->textLabel()->geometry(), QRect(0, 0, 200, 30));
    EXPECT_FALSE(leftFade());
    EXPECT_FALSE(rightFade());
}

TEST_F(InputTextView, EmptyTextClearsTheLineAndNoneKeepsIt) {
    view->setText("12+3");
    view->setText(std::nullopt);
    EXPECT_EQ(view->textLabel()->text(), "12+3");
    view->setText("");
    EXPECT_EQ(view->textLabel()->text(), "");
    EXPECT_EQ(view->text(), QString(""));
}

TEST_F(InputTextView, FadeColourRecoloursBothFadesAtOnce) {
    const QColor skin(32, 33, 43);
    view->setFadeColor(skin);
    EXPECT_EQ(view->leftFadeView()->colors(), (QList<QColor>{skin, platform::Colors::clear()}));
    EXPECT_EQ(view->rightFadeView()->colors(), (QList<QColor>{platform::Colors::clear(), skin}));
    view->setFadeColor(std::nullopt);
    EXPECT_EQ(view->leftFadeView()->colors().first(), QColor(Qt::black));
}

TEST_F(InputTextView, ColourKeepsThePlaceAndFontMovesToTheEnd) {
    view->setText(line(2));
    // Moved off the end first, so that a jump caused by the colour change would show.
    view->scrollView()->setContentOffset(QPoint(0, 0));
    view->setTextColor(Qt::red);
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(view->textLabel()->textColor(), QColor(Qt::red));

    QFont bigger = platform::Font::system(30);
    view->setFont(bigger);
    const int width = qCeil(QFontMetricsF(bigger).horizontalAdvance(*view->text()));
    EXPECT_EQ(view->scrollView()->contentSize().width(), width);
    EXPECT_EQ(offset(), width - 200);
}

TEST_F(InputTextView, LayoutFollowsANewFrameAndScrollsToTheEnd) {
    view->setText(line(2));
    view->scrollView()->setContentOffset(QPoint(0, 0));
    // The line is at least 400 wide and still overflows the new width of 300; the right fade, 6
    // wide, then starts at 294.
    view->setGeometry(10, 100, 300, 40);
    EXPECT_EQ(view->scrollView()->geometry(), QRect(0, 0, 300, 40));
    EXPECT_EQ(view->rightFadeView()->geometry(), QRect(294, 0, 6, 40));
    EXPECT_EQ(view->leftFadeView()->geometry(), QRect(0, 0, 6, 40));
    EXPECT_EQ(offset(), view->scrollView()->contentSize().width() - 300);
}

TEST_F(InputTextView, ContentWithinHalfAPointOfTheEndCountsAsTheEnd) {
    view->setText(line(2));
    const int end = offset();
    // Offsets are whole pixels, so the nearest places to compare are one pixel short of the end
    // and the end itself.
    view->scrollView()->setContentOffset(QPoint(end - 1, 0));
    EXPECT_TRUE(rightFade());
    view->scrollView()->setContentOffset(QPoint(end, 0));
    EXPECT_FALSE(rightFade());
}

} // namespace
