/*
 * Checks that a picker cell hides its mark until it is selected, then shows it within the cell and
 * above the thumbnail, and hides it again when deselected.
 */
#include "calculator/themes/SkinTypeCollectionViewCell.h"
#include "calculator/themes/QVSkinUtil.h"

#include <gtest/gtest.h>

TEST(SkinTypeCollectionViewCellTest, MarkIsHiddenUntilSelectedAndSitsOnTheThumbnail) {
    SkinTypeCollectionViewCell cell;
    cell.resize(172, 306);
    cell.thumbnailImageView()->setImage(
        platform::Image::named(QVSkinUtil::imageNameForSkinType(8)));
    // A child of a hidden widget never counts as visible, so without this the first check would
    // prove nothing.
    cell.show();
    EXPECT_FALSE(cell.selectStateImageView()->isVisible());
    // The mark has its picture from the start; selecting changes visibility alone.
    EXPECT_FALSE(cell.selectStateImageView()->image().isNull());

    cell.setSelectedState(true);
    EXPECT_TRUE(cell.selectStateImageView()->isVisible());
    EXPECT_EQ(cell.thumbnailImageView()->geometry(), cell.rect());
    EXPECT_TRUE(cell.rect().contains(cell.selectStateImageView()->geometry()));
    // Drawn after the thumbnail, so on top of it.
    EXPECT_GT(cell.children().indexOf(cell.selectStateImageView()),
              cell.children().indexOf(cell.thumbnailImageView()));

    cell.setSelectedState(false);
    EXPECT_FALSE(cell.selectStateImageView()->isVisible());
}
