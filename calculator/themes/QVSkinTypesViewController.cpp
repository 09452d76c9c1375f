/*
 * Shows the skins as a grid of thumbnails and stores the one that is tapped. `viewDidLoad` builds
 * the grid and makes this controller its data source and delegate; the grid then calls back for
 * the count, the cells and their sizes. Each callback turns a row into a skin number through
 * `QVSkinUtil::allSkinTypes`, so that list alone decides the order. Selection goes through the
 * stored setting, and no copy is kept here.
 */
#include "calculator/themes/QVSkinTypesViewController.h"

#include "calculator/themes/QVSkinUtil.h"
#include "calculator/themes/SkinTypeCollectionViewCell.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/UIColor+Additions.h"

#include <algorithm>
#include <cmath>

namespace {

// A thumbnail's name for the screen reader: its place and the number of skins.
constexpr char kSkinName[] = "Skin %1$ld of %2$ld";
// Holds even where the width formula asks for fewer, as in a very narrow grid.
constexpr int kMinimumColumns = 2;
// Upper limit from which the number of columns is worked out.
constexpr double kMaxItemWidth = 200;

} // namespace

void QVSkinTypesViewController::viewDidLoad() {
    KelvorBaseViewController::viewDidLoad();
    const QString title = QString::fromLatin1(kTitleKey);
    setTitle(KelvorOxloLocalizeUtil::localizedStringForKey(title, title));

    const QColor background = UIColor::colorWithHexRGB(QString::fromLatin1(kBackgroundColor));
    platform::View::setBackgroundColor(view(), background);
    // Held in a `QPointer`, which turns null if the grid is destroyed.
    collectionView_ = new platform::CollectionView(view());
    collectionView_->setGeometry(view()->rect());
    platform::View::setAutoresizingMask(collectionView_, platform::View::FlexibleWidth |
                                                             platform::View::FlexibleHeight);
    collectionView_->setBackgroundColor(background);
    // The two columns take the whole width; a scroll bar would push one out. The grid still
    // scrolls by wheel and keys.
    collectionView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionView_->setMinimumInteritemSpacing(kSpacing);
    collectionView_->setSectionInset(QMargins(kSpacing, kSpacing, kSpacing, kSpacing));
    // Source, delegate and cell factory are all in place before `reloadData`, which needs them to
    // produce cells.
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    collectionView_->registerCell(QString::fromLatin1(SkinTypeCollectionViewCell::kReuseIdentifier),
                                  [] { return new SkinTypeCollectionViewCell; });
    collectionView_->show();
    collectionView_->reloadData();
}

void QVSkinTypesViewController::setBannerAdViewHeight(double height) {
    // There is no grid before `viewDidLoad` has run, so an early call does nothing.
    if (!collectionView_)
        return;
    // The grid keeps the top and gives up space at the bottom. With a view 800 high, an offset of
    // 20 and a banner of 50, it becomes 730 high.
    collectionView_->setGeometry(
        0, 0, view()->width(),
        int(view()->height() - bannerAdViewBottomOffsetFromParluneSuperView() - height));
}

int QVSkinTypesViewController::numberOfItemsInSection(platform::CollectionView*, int) {
    return int(QVSkinUtil::allSkinTypes().size());
}

platform::CollectionViewCell*
QVSkinTypesViewController::cellForItemAtIndexPath(platform::CollectionView* collectionView,
                                                  const platform::IndexPath& indexPath) {
    // The only cells registered under this identifier are SkinTypeCollectionViewCells.
    auto* cell = static_cast<SkinTypeCollectionViewCell*>(collectionView->dequeueReusableCell(
        QString::fromLatin1(SkinTypeCollectionViewCell::kReuseIdentifier)));
    // The row is a place in the picker and not a skin number: row 1 is skin 8.
    const qint64 type = QVSkinUtil::allSkinTypes().at(indexPath.row);
    cell->thumbnailImageView()->setImage(
        platform::Image::named(QVSkinUtil::imageNameForSkinType(type)));
    // A dequeued cell may have shown another skin before, so picture, mark and name are set each
    // time, including the unselected state.
    cell->setSelectedState(type == QVSkinUtil::selectedSkinType());
    cell->setAccessibleName(accessibleNameForSkinType(type));
    return cell;
}

QString QVSkinTypesViewController::accessibleNameForSkinType(qint64 type) {
    const QList<qint64> types = QVSkinUtil::allSkinTypes();
    // The placeholders are replaced after translation, so a language may put them in either order.
    // Skin 11 is at index 7 and reads "Skin 8 of 14"; a number not in the list would read as place
    // 0.
    return KelvorOxloLocalizeUtil::localizedStringForKey(QString::fromLatin1(kSkinName))
        .replace(QLatin1String("%1$ld"), QString::number(types.indexOf(type) + 1))
        .replace(QLatin1String("%2$ld"), QString::number(types.size()));
}

// Two columns on a phone; a wider grid gains columns, so that no thumbnail grows much beyond
// the phone's.
QSizeF QVSkinTypesViewController::sizeForItemAtIndexPath(platform::CollectionView* collectionView,
                                                         const platform::IndexPath&) {
    const int shown = collectionView->viewport()->width();
    // Before layout the viewport can have no width; the shorter side of the screen stands in for
    // it.
    const double room = shown > 0 ? shown : QVSkinUtil::screenWidth();
    // The fewest columns that keep an item at 200 or less, each counted with one gap. A width of
    // 375 gives ceil(365 / 210) = 2, and 768 gives ceil(758 / 210) = 4.
    const int columns =
        std::max(kMinimumColumns, int(std::ceil((room - kSpacing) / (kMaxItemWidth + kSpacing))));
    // There is one more gap than there are columns. Rounding down keeps the row within the width:
    // (375 - 30) / 2 = 172.5 becomes 172.
    const double width = std::floor((room - (columns + 1) * kSpacing) / columns);
    return QSizeF(width, width * kItemAspect);
}

void QVSkinTypesViewController::didSelectItemAtIndexPath(platform::CollectionView* collectionView,
                                                         const platform::IndexPath& indexPath) {
    // Stored before going back, so the screen that appears next reads the new choice.
    QVSkinUtil::selectSkinType(QVSkinUtil::allSkinTypes().at(indexPath.row));
    collectionView->deselectItemAtIndexPath(indexPath, true);
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}
