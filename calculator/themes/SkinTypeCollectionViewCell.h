#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"

// One skin in the skin picker: its thumbnail filling the cell and, on top, the mark of the
// chosen skin, hidden until `setSelectedState(true)`.
class SkinTypeCollectionViewCell : public platform::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "cellIdentifier";
    static constexpr char kSelectionMarkImage[] = "oxlo_skintype_selected";

    explicit SkinTypeCollectionViewCell(QWidget* parent = nullptr);

    platform::ImageView* thumbnailImageView() const { return thumbnailImageView_; }
    platform::ImageView* selectStateImageView() const { return selectStateImageView_; }

    void setSelectedState(bool selected);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::ImageView* thumbnailImageView_;
    platform::ImageView* selectStateImageView_;
};
