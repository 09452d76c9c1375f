/*
 * Checks pictures, fonts, labels, buttons and animations by what they draw or measure. The
 * resource tests write their own files into a temporary folder, point the bundle at it and load
 * them back by name. Drawing is checked by rendering into an image and reading single pixels,
 * using a test picture whose corners, edges and middle differ in colour. The label tests compare
 * shrinking, shortening and measuring with Qt's own font metrics or with a second rendering, and
 * the animation test steps time to just before and onto the deadline.
 */
#include "UiTest.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using platform::Animation;
using platform::Bundle;
using platform::Image;
using platform::Label;

namespace {

// Resources made for the test in a folder of their own.
class Resources : public UiTest {
protected:
    // The base fixture is set up first and torn down last. The resource root is a global setting,
    // so TearDown() has to put it back or later tests would look in a deleted folder.
    void SetUp() override {
        UiTest::SetUp();
        Bundle::setResourcesRoot(folder.path());
    }
    void TearDown() override {
        Bundle::resetResourcesRoot();
        UiTest::TearDown();
    }
    // Folders in the relative path are created first, since QImage::save() does not create them. A
    // failed assertion leaves only this helper, and the calling test goes on.
    void write(const QString& relative, const QImage& image) {
        const QString path = folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(image.save(path));
    }

    // The folder and everything in it are deleted with the fixture object, which happens after
    // TearDown().
    QTemporaryDir folder;
};

// A square picture: red corners of `cap` pixels, green edges and a blue middle.
QImage framed(int side, int cap) {
    QImage image(side, side, QImage::Format_ARGB32);
    // Green covers everything first, and the corners and the middle are painted over it, so the
    // edges are what remains. With side 20 and cap 5 the blue part is 10 by 10, starting at (5,
    // 5).
    image.fill(Qt::green);
    QPainter painter(&image);
    for (QPoint corner : {QPoint(0, 0), QPoint(side - cap, 0), QPoint(0, side - cap),
                          QPoint(side - cap, side - cap)})
        painter.fillRect(QRect(corner, QSize(cap, cap)), Qt::red);
    painter.fillRect(QRect(cap, cap, side - 2 * cap, side - 2 * cap), Qt::blue);
    return image;
}

// Draws the picture stretched to the given size on a transparent canvas, so that a pixel position
// equals a point in the target.
QImage drawn(const Image& image, QSize size) {
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    image.draw(painter, QRectF(QPointF(0, 0), size));
    return canvas;
}

using Views = UiTest;

} // namespace

TEST_F(Resources, NamedImagesPreferTheSharpestVariantAndMeasureInPoints) {
    // The two files have 40 and 20 pixels a side, but both stand for 20 points because of the @2x
    // in the first name. The test can therefore expect 20 as the size and 40 pixels at scale 2.
    write("Classic/oxlo_button_white_bg@2x.png", framed(40, 10));
    write("Classic/oxlo_button_white_bg.png", framed(20, 5));
    const Image image = Image::named("Classic/oxlo_button_white_bg");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSizeF(20, 20));
    EXPECT_EQ(image.pixmap(QSizeF(), 2).size(), QSize(40, 40));
    EXPECT_TRUE(Image::named("Classic/no_such_picture").isNull());

    QFile svg(folder.filePath("oxlo_close.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24'>"
              "<rect width='24' height='24' fill='#ff0000'/></svg>");
    // Closing writes the buffered text to disk, so the file is complete before it is loaded.
    svg.close();
    const Image vector = Image::named("oxlo_close");
    EXPECT_EQ(vector.size(), QSizeF(24, 24));
    // The drawing is 24 wide. Red at (40, 40) shows that it was scaled up to 48 and not drawn at
    // its own size in a corner.
    EXPECT_EQ(drawn(vector, QSize(48, 48)).pixelColor(40, 40), QColor(Qt::red));
}

TEST_F(Resources, ResizableImagesKeepTheirCornersWhenStretched) {
    // At two pixels per point this is a picture of 30 points with corners of 10, which matches the
    // insets used below.
    write("Silver/oxlo_button_cyan_bg@2x.png", framed(60, 20));
    // Without insets the whole picture is scaled. Its corners, a third of each side, become 40 by
    // about 27 on a canvas of 120 by 80, so (15, 15) is red there but blue in the resizable
    // version.
    const Image plain = Image::named("Silver/oxlo_button_cyan_bg");
    const Image keyBackground = plain.resizable(QMargins(10, 10, 10, 10));
    // Two separately made copies have to compare equal when picture and insets agree, and the
    // insets alone are enough to make them differ.
    EXPECT_EQ(keyBackground, plain.resizable(QMargins(10, 10, 10, 10)))
        << "one picture with one set of insets";
    EXPECT_FALSE(keyBackground == plain);

    // Corners keep 10 points whatever the target size: (9, 9) is still red and (12, 12) already
    // blue, and on the right red starts at 120 - 10 = 110. The edges stretch along one direction
    // only and the middle fills the rest.
    const QImage stretched = drawn(keyBackground, QSize(120, 80));
    const struct {
        QPoint at;
        QColor color;
    } cases[] = {
        {{1, 1}, Qt::red},    {{9, 9}, Qt::red},    {{118, 78}, Qt::red},
        {{110, 1}, Qt::red},  {{12, 12}, Qt::blue}, {{60, 40}, Qt::blue},
        {{60, 3}, Qt::green}, {{3, 40}, Qt::green}, {{116, 40}, Qt::green},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stretched.pixelColor(c.at), c.color) << c.at.x() << "," << c.at.y();
    // Without insets the corner grows with the picture.
    EXPECT_EQ(drawn(plain, QSize(120, 80)).pixelColor(15, 15), QColor(Qt::red));
}

TEST_F(Resources, NamedFontsComeFromTheResourceFolder) {
    const QString system = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // The test borrows a font installed on the system and has nothing to check where that file is
    // missing.
    if (!QFile::exists(system))
        GTEST_SKIP() << "no font file to copy";
    QDir().mkpath(folder.filePath("fonts"));
    ASSERT_TRUE(QFile::copy(system, folder.filePath("fonts/Digits-Bold.ttf")));
    // The font is found by its file name, but the family it reports is the one stored inside the
    // file, so the two names differ.
    const auto font = platform::Font::named("Digits-Bold", 65);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->family(), "DejaVu Sans");
    EXPECT_NEAR(platform::Font::size(*font), 65, 0.01);
    EXPECT_FALSE(platform::Font::named("No-Such-Font", 20).has_value());
}

TEST_F(Resources, ScreensRenderToPNG) {
    auto root = std::make_shared<platform::ViewController>();
    window->setRootViewController(root);
    platform::View::setBackgroundColor(root->view(), QColor(61, 62, 65));
    const QString path = folder.filePath("screen.png");
    ASSERT_TRUE(platform::View::renderToPNG(window.get(), path));
    const QImage shot(path);
    // Dividing by the pixel ratio compares the size in points, which holds on screens of any
    // density.
    EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(390, 844));
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(61, 62, 65));
}

// The view keeps its image as drawn; each change of image, placement or size draws it anew.
TEST_F(Views, ImageViewsRedrawWhatChanged) {
    const Image keyBackground =
        Image::fromPixmap(QPixmap::fromImage(framed(20, 5))).resizable(QMargins(5, 5, 5, 5));
    QPixmap blue(10, 10);
    blue.fill(Qt::blue);
    platform::ImageView view(keyBackground, window.get());
    view.setGeometry(0, 0, 100, 60);
    view.show();
    // Each call renders the view afresh, so a stale cached picture would show up as the wrong
    // colour.
    const auto colourAt = [&](QPoint at) { return view.grab().toImage().pixelColor(at); };
    EXPECT_EQ(colourAt({2, 2}), QColor(Qt::red));
    // In a view 40 wide the lower right corner covers 35 to 39, so (37, 37) turns red. At 100 by
    // 60 the same point lay in the blue middle.
    view.resize(40, 40);
    EXPECT_EQ(colourAt({37, 37}), QColor(Qt::red)) << "the corner moved with the size";
    view.setImage(Image::fromPixmap(blue));
    EXPECT_EQ(colourAt({2, 2}), QColor(Qt::blue));
    // A radius of 20 turns the 40 by 40 view into a circle, and (1, 1) lies outside it.
    view.setCornerRadius(20);
    EXPECT_NE(colourAt({1, 1}), QColor(Qt::blue)) << "clipped to the new corners";
    // The 10 by 10 picture is no longer stretched and covers only 15 to 25 in each direction.
    view.setContentMode(platform::ImageView::ContentMode::Center);
    EXPECT_NE(colourAt({5, 5}), QColor(Qt::blue)) << "the picture now sits in the middle only";
    EXPECT_EQ(colourAt({20, 20}), QColor(Qt::blue));
}

TEST_F(Views, LabelsAlignTextVerticallyAndShrinkToFit) {
    Label label("8", window.get());
    label.setGeometry(0, 0, 200, 300);
    label.setFont(platform::Font::system(40));
    label.setTextColor(Qt::black);
    label.show();
    EXPECT_EQ(label.textVerticalAlignment(), Label::VerticalAlignment::Middle);
    // Finds the first and last rows that contain a dark pixel, or -1 for both if there is none.
    // One dark pixel settles a row, so the scan then moves on to the next.
    const auto inkRows = [&] {
        const QImage image = label.grab().toImage();
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
        return std::pair{first, last};
    };
    // The label is 300 high and the digit much smaller, so text at the bottom must reach below row
    // 250 and text at the top must start above row 50.
    label.setTextVerticalAlignment(Label::VerticalAlignment::Bottom);
    EXPECT_GT(inkRows().second, 250);
    label.setTextVerticalAlignment(Label::VerticalAlignment::Top);
    EXPECT_LT(inkRows().first, 50);

    // The expected value is the smallest size allowed: 40 * 0.5 = 20 and 40 * 0.2 = 8. The result
    // has to lie between that and the full 40, with 0.01 allowed for rounding.
    const struct {
        double minimumScale;
        double expected;
    } cases[] = {{0.5, 20}, {0.2, 8}};
    label.setText("12345678901234567890");
    label.setAdjustsFontSizeToFitWidth(true);
    for (const auto& c : cases) {
        label.setMinimumScaleFactor(c.minimumScale);
        EXPECT_LT(label.effectiveFontSize(), 40);
        EXPECT_GE(label.effectiveFontSize(), c.expected - 0.01);
    }
    // The shrunken size must not stick: a text that fits goes back to the size of the label's
    // font.
    label.setText("1");
    EXPECT_DOUBLE_EQ(label.effectiveFontSize(), platform::Font::size(label.font()));
}

// A line that does not fit even at its smallest size is shortened at the chosen end behind an
// ellipsis, within the label; without a mode it is left whole (and clipped when drawn).
TEST_F(Views, LabelsShortenVisiblyWhatTheyCannotFit) {
    Label label("1234567890123456789012345678901234567890", window.get());
    label.setGeometry(0, 0, 120, 30);
    label.setFont(platform::Font::system(20));
    label.setAdjustsFontSizeToFitWidth(true);
    // The text may shrink to 20 * 0.8 = 16 at the smallest. Forty digits do not fit into 120 even
    // then, which forces the shortening.
    label.setMinimumScaleFactor(0.8);
    EXPECT_EQ(label.displayedText(), label.text());
    // The ellipsis is a single character, so dropping one character from the right end leaves a
    // piece of the original text to compare.
    const QString ellipsis(QChar(0x2026));
    const struct {
        Qt::TextElideMode mode;
        bool keepsStart;
    } cases[] = {{Qt::ElideRight, true}, {Qt::ElideLeft, false}};
    for (const auto& c : cases) {
        label.setLineBreakMode(c.mode);
        const QString shown = label.displayedText();
        EXPECT_LE(label.displayedTextWidth(), label.contentsRect().width());
        if (c.keepsStart) {
            EXPECT_TRUE(shown.endsWith(ellipsis)) << shown.toStdString();
            EXPECT_TRUE(label.text().startsWith(shown.chopped(1)));
        } else {
            EXPECT_TRUE(shown.startsWith(ellipsis)) << shown.toStdString();
            EXPECT_TRUE(label.text().endsWith(shown.mid(1)));
        }
    }
    label.setText("12");
    EXPECT_EQ(label.displayedText(), "12") << "a line that fits is drawn whole";
}

TEST_F(Views, ShrinkingFindsTheLargestSizeThatFits) {
    Label label(window.get());
    label.setGeometry(0, 0, 300, 40);
    label.setFont(platform::Font::system(40));
    label.setAdjustsFontSizeToFitWidth(true);
    // The lower limit of 40 * 0.1 = 4 is small enough for 70 digits, so the width decides the size
    // and not the limit.
    label.setMinimumScaleFactor(0.1);
    label.show();
    // Measures the label's current text at any size on a copy of its font, independently of how
    // the label finds its own size.
    const auto width = [&](double size) {
        QFont f = label.font();
        platform::Font::setSize(f, size);
        return QFontMetricsF(f).horizontalAdvance(label.text());
    };
    for (const int digits : {12, 20, 40, 70}) {
        label.setText(QString(digits, u'8'));
        SCOPED_TRACE(digits);
        const double size = label.effectiveFontSize();
        // The size found has to fit, and one half a unit larger must not. That pins the result to
        // within 0.5 of the best size.
        EXPECT_LE(width(size), 300);
        EXPECT_GT(width(size + 0.5), 300) << "no larger size fits";
    }
}

TEST_F(Views, AVeryLongLineLooksLikeAnyLineLongerThanTheLabel) {
    Label label(window.get());
    label.setGeometry(0, 0, 200, 40);
    label.setFont(platform::Font::system(20));
    label.setTextColor(Qt::black);
    label.setAdjustsFontSizeToFitWidth(true);
    // A factor of 1 forbids shrinking, so both texts are drawn at size 20 and run over the edge.
    label.setMinimumScaleFactor(1);
    label.show();
    // Left alignment shows the start of the line and right alignment its end. Both texts begin
    // with "1+7" and end with "7=2", so the visible part has to be identical pixel by pixel
    // however long the middle is.
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight}) {
        label.setTextAlignment(alignment);
        label.setText("1+" + QString(300, u'7') + "=2");
        const QImage longer = label.grab().toImage();
        label.setText("1+" + QString(1'000'000, u'7') + "=2");
        EXPECT_EQ(label.grab().toImage(), longer);
        EXPECT_EQ(label.effectiveFontSize(), 20);
    }
}

TEST_F(Views, ALongLineIsMeasuredInPiecesToTheSameWidth) {
    Label label(window.get());
    label.setFont(platform::Font::system(19));
    const QFontMetricsF metrics(label.font());
    // The longest line has 700 * 9 = 6300 characters. The tolerance grows with the number of
    // terms, from 0.51 for one to 7.5 for 700, to allow for rounding that adds up over the pieces.
    for (const int terms : {1, 40, 700}) {
        const QString line = QString("12345678+").repeated(terms);
        label.setText(line);
        EXPECT_NEAR(label.lineWidth(), metrics.horizontalAdvance(line), 0.01 * terms + 0.5)
            << terms;
        // One more digit makes the length no multiple of the nine-character term, so a last piece
        // of another length is measured too.
        label.setText(line + "9");
        EXPECT_NEAR(label.lineWidth(), metrics.horizontalAdvance(line + "9"), 0.01 * terms + 0.5)
            << terms;
    }
}

TEST_F(Views, ButtonsFallBackToTheNormalStateAndFollowTheTouch) {
    platform::Button button(window.get());
    button.setGeometry(0, 0, 80, 80);
    button.show();
    button.setTitle("7");
    // Only a colour is set for the highlighted state, so the title has to fall back to the normal
    // one while the button is pressed.
    button.setTitleColor(Qt::white, platform::Button::Highlighted);
    int taps = 0;
    QObject::connect(&button, &platform::Button::clicked, [&] { ++taps; });

    sendMouse(&button, QEvent::MouseButtonPress, QPoint(40, 40));
    EXPECT_TRUE(button.isHighlighted());
    EXPECT_EQ(button.currentTitle(), "7") << "no highlighted title: the normal one";
    EXPECT_EQ(button.state(), platform::Button::Highlighted);
    sendMouse(&button, QEvent::MouseButtonRelease, QPoint(40, 40));
    EXPECT_FALSE(button.isHighlighted());
    EXPECT_EQ(taps, 1);

    button.setSelected(true);
    button.setTitle("on", platform::Button::Selected);
    EXPECT_EQ(button.currentTitle(), "on");
    // Both states are on now and no title exists for the pair. The selected title wins over the
    // normal "7".
    button.setHighlighted(true);
    EXPECT_EQ(button.currentTitle(), "on") << "highlighted and selected falls back to selected";
}

TEST_F(Views, AnimationsReachTheirEndStateAtTheDeadline) {
    QWidget view(window.get());
    view.setGeometry(0, 0, 100, 100);
    view.show();
    std::vector<bool> finished;
    Animation::animate(
        0.25,
        [&] {
            Animation::setAlpha(&view, 0);
            Animation::setFrame(&view, QRect(0, 100, 100, 100));
        },
        [&](bool done) { finished.push_back(done); });
    // Inside the block the setters record targets. alpha() reports the target straight away, while
    // the geometry keeps its old value until time has passed.
    EXPECT_DOUBLE_EQ(Animation::alpha(&view), 0) << "the target is known at once";
    EXPECT_EQ(view.geometry(), QRect(0, 0, 100, 100)) << "no jump before the deadline";
    // Stops just short of the 0.25 seconds: the completion must not have run yet, and the
    // remaining 0.01 brings both the end state and the call with true.
    advance(0.24);
    EXPECT_TRUE(finished.empty());
    advance(0.01);
    EXPECT_EQ(view.geometry(), QRect(0, 100, 100, 100));
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents))
        << "an invisible view lets touches through";
    EXPECT_EQ(finished, std::vector<bool>({true}));

    // A later change of the same property takes over; the earlier deadline leaves it alone.
    Animation::animate(
        0.25, [&] { Animation::setAlpha(&view, 1); }, [&](bool done) { finished.push_back(done); });
    // Set outside an animation block, this takes effect at once and replaces the running change.
    // The first animation still completes at its deadline, but reports false and must not push
    // alpha to 1.
    Animation::setAlpha(&view, 0.5);
    advance(0.25);
    EXPECT_DOUBLE_EQ(Animation::alpha(&view), 0.5);
    EXPECT_EQ(finished, std::vector<bool>({true, false}));
    // The view is visible again at 0.5, so the attribute it gained at alpha 0 has to be cleared.
    EXPECT_FALSE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
}
