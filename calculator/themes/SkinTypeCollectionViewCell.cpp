/*
 * Shows a skin as a thumbnail stretched over the whole cell with a selection mark above it.
 * Visibility of the mark and the cell's checked state change together, and both images are placed
 * again on each resize.
 */
#include "calculator/themes/SkinTypeCollectionViewCell.h"

namespace {

// The mark's side and its distance from the cell's top right corner.
constexpr int kMarkSide = 30;
constexpr int kMarkMargin = 6;

} // namespace

SkinTypeCollectionViewCell::SkinTypeCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent), thumbnailImageView_(new platform::ImageView(this)),
      selectStateImageView_(new platform::ImageView(
          platform::Image::named(QString::fromLatin1(kSelectionMarkImage)), this)) {
    // The thumbnail is created before the mark, and Qt stacks later siblings higher, so swapping
    // the two members would hide the mark.
    thumbnailImageView_->setContentMode(platform::ImageView::ContentMode::ScaleToFill);
    selectStateImageView_->setContentMode(platform::ImageView::ContentMode::AspectFit);
    setSelectedState(false);
}

void SkinTypeCollectionViewCell::setSelectedState(bool selected) {
    selectStateImageView_->setVisible(selected);
    setChecked(selected);
}

void SkinTypeCollectionViewCell::resizeEvent(QResizeEvent* event) {
    platform::CollectionViewCell::resizeEvent(event);
    thumbnailImageView_->setGeometry(rect());
    // In a cell 100 wide the mark starts at x = 100 - 30 - 6 = 64.
    selectStateImageView_->setGeometry(width() - kMarkSide - kMarkMargin, kMarkMargin, kMarkSide,
                                       kMarkSide);
}
