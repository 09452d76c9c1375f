/*
 * Pushes the skin picker onto a navigation stack in a visible window and inspects its grid. push()
 * builds and shows a picker, and marked() reads back which skins carry the mark. A choice travels
 * from one picker to the next through the user defaults, which the fixture keeps in a temporary
 * folder. The tests cover layout, the default mark, a tap, an unknown stored number and the room
 * taken by a banner.
 */
#include "calculator/themes/QVSkinTypesViewController.h"

#include "calculator/themes/QVSkinUtil.h"
#include "calculator/themes/SkinTypeCollectionViewCell.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/ManualClockFixture.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/KelvorOxloLocalizeUtil.h"

#include <QTemporaryDir>

namespace {

// The picker pushed on a navigation stack in a phone window, on fresh user defaults.
class SkinPicker : public ManualClockTest {
protected:
    // The data folder is redirected before the defaults are reset, so defaults opened from then on
    // belong to the temporary folder.
    void SetUp() override {
        ManualClockTest::SetUp();
        platform::DataFolder::setRoot(dir.path());
        platform::UserDefaults::resetStandard();
        window.makeKeyAndVisible();
        window.setRootViewController(navigation);
    }
    // Drops the defaults while the root still points to the temporary folder, then restores the
    // root. The base class goes last, the reverse of SetUp.
    void TearDown() override {
        platform::UserDefaults::resetStandard();
        platform::DataFolder::resetRoot();
        ManualClockTest::TearDown();
    }

    // Pushes without animation and moves the manual clock, so work due on it has run before a test
    // reads the grid.
    std::shared_ptr<QVSkinTypesViewController> push() {
        auto picker = std::make_shared<QVSkinTypesViewController>();
        navigation->pushViewController(picker, false);
        clock->advance(1);
        return picker;
    }
    // The skins whose cells show the mark, in grid order.
    static QList<qint64> marked(QVSkinTypesViewController& picker) {
        QList<qint64> skins;
        platform::CollectionView* grid = picker.collectionView();
        for (int i = 0; i < 14; ++i) {
            auto* cell =
                static_cast<SkinTypeCollectionViewCell*>(grid->cellForItemAtIndexPath({0, i}));
            // A null cell is skipped, so a mark on it would not be listed. Qt's isVisible also
            // needs the parents to be shown, which is why SetUp makes the window visible.
            if (cell && cell->selectStateImageView()->isVisible())
                skins.append(QVSkinUtil::allSkinTypes().at(i));
        }
        return skins;
    }

    // Declared before the window and the navigation controller, so it is destroyed after them and
    // the folder outlives both.
    QTemporaryDir dir;
    platform::Window window;
    // A plain controller sits at the bottom of the stack, which gives the picker something to go
    // back to.
    std::shared_ptr<platform::NavigationController> navigation =
        std::make_shared<platform::NavigationController>(
            std::make_shared<platform::ViewController>());
};

TEST_F(SkinPicker, ShowsEveryThumbnailInTwoColumnsAndMarksTheDefault) {
    auto picker = push();
    EXPECT_EQ(picker->title(),
              KelvorOxloLocalizeUtil::localizedStringForKey("Change skin", "Change skin"));
    platform::CollectionView* grid = picker->collectionView();
    EXPECT_EQ(grid->size(), picker->view()->size());
    for (int i = 0; i < 14; ++i) {
        auto* cell = static_cast<SkinTypeCollectionViewCell*>(grid->cellForItemAtIndexPath({0, i}));
        if (!cell)
            continue;
        EXPECT_EQ(cell->thumbnailImageView()->image(),
                  platform::Image::named(
                      QVSkinUtil::imageNameForSkinType(QVSkinUtil::allSkinTypes().at(i))));
    }
    // The 30 covers two margins and one gap of 10 each. On a screen 375 wide a column is 172.5, so
    // the second starts at 192.5, rounded to 193, and a cell is 306.83 high, rounded to 307.
    const double width = (QVSkinUtil::screenWidth() - 30) / 2;
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 0}).topLeft(), QPoint(10, 10));
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 1}).left(), qRound(10 + width + 10));
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 0}).height(), qRound(width * 1.7787));
    // Nothing is stored yet, so the mark falls on the default skin 2.
    EXPECT_EQ(marked(*picker), QList<qint64>{2});
}

TEST_F(SkinPicker, TappingASkinStoresItAndGoesBack) {
    auto picker = push();
    // Calls the selection handler directly. Row 3 of the picker order 2, 8, 5, 9 holds skin 9, so
    // row and skin number differ.
    picker->didSelectItemAtIndexPath(picker->collectionView(), {0, 3});
    clock->advance(1);
    EXPECT_EQ(QVSkinUtil::selectedSkinType(), 9);
    // A second defaults object opened on the same file shows what was written, not what the first
    // one holds in memory.
    EXPECT_EQ(platform::UserDefaults(platform::UserDefaults::standard().filePath())
                  .object(QVSkinUtil::kSelectSkinTypeKey)
                  .toLongLong(),
              9)
        << "written to disk at once";
    EXPECT_EQ(navigation->topViewController(), navigation->viewControllers().front());
    // A newly made picker has to find the choice in the defaults.
    EXPECT_EQ(marked(*push()), QList<qint64>{9});
}

TEST_F(SkinPicker, AnUnknownStoredNumberMarksNothing) {
    // 99 is stored as given, but no cell stands for it.
    QVSkinUtil::selectSkinType(99);
    EXPECT_TRUE(marked(*push()).isEmpty());
}

TEST_F(SkinPicker, BannerShortensTheGrid) {
    auto picker = push();
    // The banner's 50 comes off in addition to the bottom offset, and the width stays the same.
    picker->setBannerAdViewHeight(50);
    EXPECT_EQ(picker->collectionView()->height(),
              picker->view()->height() - picker->bannerAdViewBottomOffsetFromParluneSuperView() -
                  50);
    EXPECT_EQ(picker->collectionView()->width(), picker->view()->width());
}

} // namespace
