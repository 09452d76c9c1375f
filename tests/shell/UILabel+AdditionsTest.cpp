/*
 * Checks vertical alignment and the size-to-text helpers on a real label, mostly by what it draws
 * and not just by the flags it reports. The fixture gives each test a new 120 by 200 label, and
 * inkRows turns a grab of it into the first and last rows holding text, which are then compared
 * with the chosen edge.
 */
#include "shell/UILabel+Additions.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Top and bottom rows of the label's drawn text.
std::pair<int, int> inkRows(QLabel& label) {
    const QImage image = label.grab().toImage();
    // Rows are scanned downwards, so the first dark one sets both values and later ones move only
    // the last. A label without dark pixels gives {-1, -1}.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

class LabelAlignment : public ::testing::Test {
protected:
    void SetUp() override {
        label.setFont(platform::Font::system(17));
        // Black on white puts text and background on opposite sides of the grey level 128 that
        // inkRows tests for.
        label.setTextColor(Qt::black);
        label.setStyleSheet("background: white");
        label.setText("128");
        label.resize(120, 200);
    }
    platform::Label label;
};

TEST_F(LabelAlignment, UnsetLabelAnswersMiddleAndKeepsIt) {
    EXPECT_EQ(UILabel::textVerticalAlignment(&label), 1);
    // The first reading fixes the answer: changing the Qt alignment afterwards does not alter it.
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(UILabel::textVerticalAlignment(&label), 1);
}

TEST_F(LabelAlignment, TextStandsAtTheChosenEdge) {
    const struct {
        int alignment;
        int band; // 0 upper third, 1 middle third, 2 lower third
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 1}};
    // The value 7 names no edge. It is reported back as given, but the text is drawn in the
    // middle.
    for (const auto& c : cases) {
        UILabel::setTextVerticalAlignment(&label, c.alignment);
        EXPECT_EQ(UILabel::textVerticalAlignment(&label), c.alignment);
        const auto [top, bottom] = inkRows(label);
        ASSERT_GE(top, 0) << c.alignment;
        // Whole-number division sorts the text's midpoint into thirds: row 100 of 200 gives 100 *
        // 3 / 200 = 1.
        EXPECT_EQ((top + bottom) / 2 * 3 / label.height(), c.band) << c.alignment;
        if (c.alignment == 2) {
            EXPECT_GT(bottom, label.height() - 12);
        }
        if (c.alignment == 0) {
            EXPECT_LT(top, 12);
        }
    }
    // The horizontal alignment is left alone.
    label.setTextAlignment(Qt::AlignRight);
    UILabel::setTextVerticalAlignment(&label, 2);
    EXPECT_EQ(label.alignment(), Qt::AlignRight | Qt::AlignBottom);
}

TEST_F(LabelAlignment, SizesFollowTheText) {
    label.setText("A rather long line of text");
    UILabel::adjustsWidthToFitText(&label);
    const int full = label.width();
    EXPECT_GT(full, 100);
    EXPECT_EQ(label.height(), 200);
    // The second argument caps the width, so text that needs more than 100 gets 60.
    UILabel::adjustsWidthToFitText(&label, 60);
    EXPECT_EQ(label.width(), 60);

    label.setWordWrap(true);
    UILabel::adjustsSizeToFitText(&label, 60);
    EXPECT_LE(label.width(), 60);
    // Wrapped at 60, the text takes more than one line. Without wrapping, the height falls back
    // below two lines.
    EXPECT_GT(label.height(), label.fontMetrics().height());
    label.setWordWrap(false);
    UILabel::adjustsHeightToFitText(&label);
    EXPECT_LT(label.height(), 2 * label.fontMetrics().height());
}

} // namespace
