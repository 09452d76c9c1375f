/*
 * Builds the same screens once for a phone and once for a tablet and compares what they measure.
 * useDevice() must come before a screen is built, since the helpers create a new screen on each
 * call and measure it in the current window. The comparisons are relative to the phone's values,
 * so they hold for whatever sizes the two windows have.
 */
#include "LanguageScreenFixture.h"
#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/OXLOHistoryTableViewCell.h"
#include "calculator/history/ComputeHistory.h"
#include "calculator/themes/QVSkinTypesViewController.h"
#include "calculator/themes/QVSkinUtil.h"
#include "calculator/themes/SkinTypeCollectionViewCell.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <QSet>

namespace {

using Idiom = platform::Environment::DeviceIdiom;

// The same screens in a phone window and in a tablet window.
class TabletLayout : public LanguageScreenTest {
protected:
    void useDevice(Idiom idiom) {
        // The former device's screen is taken out first, so that it is not the one laid out when
        // the idiom and size change.
        window->setRootViewController(nullptr);
        platform::Environment::setDeviceIdiom(idiom);
        window->resize(idiom == Idiom::Tablet ? platform::Window::kTabletSize
                                              : platform::Window::kPhoneSize);
    }

    // The skin picker's thumbnails: their widths and how many columns they stand in.
    struct Grid {
        int columns;
        int widest;
    };
    Grid pickerGrid() {
        show(std::make_shared<platform::NavigationController>(
            std::make_shared<QVSkinTypesViewController>()));
        // Cells in one column share their left edge, so the number of distinct x values is the
        // number of columns: visible cells at 10, 200, 10 and 200 give 2.
        QSet<int> lefts;
        int widest = 0;
        for (auto* cell : window->findChildren<SkinTypeCollectionViewCell*>()) {
            if (!cell->isVisible())
                continue;
            lefts.insert(cell->x());
            widest = std::max(widest, cell->width());
        }
        return {int(lefts.size()), widest};
    }

    // The point size of the themed history's detail text, with one row stored.
    double historyDetailSize() {
        QVSkinUtil::selectSkinType(8);
        auto screen = std::make_shared<OXLOClassicCalcViewController>();
        show(screen);
        auto* row = static_cast<OXLOHistoryTableViewCell*>(
            screen->historyTableView()->cellForRowAtIndexPath({0, 0}));
        // 0 stands for a missing row; the test checks for it before dividing by the phone's size.
        return row ? row->calcDateLabel()->font().pointSizeF() : 0;
    }
};

TEST_F(TabletLayout, SkinPickerGainsColumnsInsteadOfGiantThumbnails) {
    useDevice(Idiom::Phone);
    const Grid phone = pickerGrid();
    EXPECT_EQ(phone.columns, 2);
    useDevice(Idiom::Tablet);
    const Grid tablet = pickerGrid();
    EXPECT_GE(tablet.columns, 4);
    // Thumbnails may grow by a fifth at most: 150 wide on the phone allows 180 on the tablet.
    EXPECT_LE(tablet.widest, phone.widest * 1.2);
}

TEST_F(TabletLayout, ThemedHistoryTextGrowsWithTheWindow) {
    ComputeHistory record;
    record.setCaculationFormula(QStringLiteral("12+30=42"));
    record.setCaculationTime(1);
    // Stored before either screen is built, so both show the same row.
    ASSERT_TRUE(record.insertRecord());
    useDevice(Idiom::Phone);
    const double phone = historyDetailSize();
    useDevice(Idiom::Tablet);
    const double tablet = historyDetailSize();
    ASSERT_GT(phone, 0);
    const QSizeF ratio(
        double(platform::Window::kTabletSize.width()) / platform::Window::kPhoneSize.width(),
        double(platform::Window::kTabletSize.height()) / platform::Window::kPhoneSize.height());
    // Text follows the smaller of the two ratios: a window 2 times as wide and 1.5 times as high
    // should give text 1.5 times as large.
    EXPECT_NEAR(tablet / phone, std::min(ratio.width(), ratio.height()), 0.05);
}

} // namespace
