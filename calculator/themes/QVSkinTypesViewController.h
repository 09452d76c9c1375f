#pragma once

#include "platform/ui/CollectionView.h"
#include "shell/KelvorBaseViewController.h"

#include <QPointer>

// The skin picker: a grid of the 14 skins' thumbnails in the picker's order, the chosen one
// marked. Tapping a skin stores it and goes back; the calculator screens read it when they
// next appear.
class QVSkinTypesViewController : public KelvorBaseViewController,
                                  public platform::CollectionViewDataSource,
                                  public platform::CollectionViewDelegate {
public:
    static constexpr char kTitleKey[] = "Change skin";
    static constexpr char kBackgroundColor[] = "#dde1e3";
    static constexpr double kSpacing = 10;
    // Thumbnails keep the proportions of a phone screen.
    static constexpr double kItemAspect = 1.7787;

    platform::CollectionView* collectionView() const { return collectionView_; }

    // What a screen reader calls a skin's thumbnail: its place in the grid, as "Skin 4 of 14"
    // in the person's language (the skins have no names of their own); the chosen one is read
    // as checked.
    static QString accessibleNameForSkinType(qint64 type);

    void setBannerAdViewHeight(double height) override;

    int numberOfItemsInSection(platform::CollectionView* collectionView, int section) override;
    platform::CollectionViewCell*
    cellForItemAtIndexPath(platform::CollectionView* collectionView,
                           const platform::IndexPath& indexPath) override;
    // Two columns on a phone in portrait, whatever the orientation.
    QSizeF sizeForItemAtIndexPath(platform::CollectionView* collectionView,
                                  const platform::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView* collectionView,
                                  const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<platform::CollectionView> collectionView_;
};
