#include "calculator/themes/SkinTypeCollectionViewCell.h"

namespace {

// The mark's side and its distance from the cell's top right corner.
constexpr int kMarkSide = 30;
constexpr int kMarkMargin = 6;

} // namespace

SkinTypeCollectionViewCell::SkinTypeCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent), m_thumbnailImageView(new platform::ImageView(this)),
      m_selectStateImageView(new platform::ImageView(
          platform::Image::named(QString::fromLatin1(kSelectionMarkImage)), this)) {
    m_thumbnailImageView->setContentMode(platform::ImageView::ContentMode::ScaleToFill);
    m_selectStateImageView->setContentMode(platform::ImageView::ContentMode::AspectFit);
    setSelectedState(false);
}

void SkinTypeCollectionViewCell::setSelectedState(bool selected) {
    m_selectStateImageView->setVisible(selected);
}

void SkinTypeCollectionViewCell::resizeEvent(QResizeEvent* event) {
    platform::CollectionViewCell::resizeEvent(event);
    m_thumbnailImageView->setGeometry(rect());
    m_selectStateImageView->setGeometry(width() - kMarkSide - kMarkMargin, kMarkMargin, kMarkSide,
                                        kMarkSide);
}
