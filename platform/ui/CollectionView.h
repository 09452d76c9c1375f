#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/ReusePool.h"

#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QScrollArea>
#include <QSizeF>
#include <functional>
#include <map>

namespace platform {

class CollectionView;

// One item of a collection; subclasses put their content in it.
class CollectionViewCell : public QWidget {
    Q_OBJECT
public:
    explicit CollectionViewCell(QWidget* parent = nullptr);

    QString reuseIdentifier() const { return reuseIdentifier_; }
    virtual void setSelected(bool selected);

    // The item shows itself as the chosen one of the collection (assistive tools read it as
    // checked).
    void setChecked(bool checked) { checked_ = checked; }
    bool isChecked() const { return checked_; }
    // As a tap on the item, for the keyboard and assistive tools; the item may be gone after it.
    void activate();

protected:
    virtual void prepareForReuse();
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class CollectionView;
    template <typename> friend class ReusePool;

    QString reuseIdentifier_;
    bool selected_ = false;
    bool checked_ = false;
    bool pressed_ = false;
    QPointer<CollectionView> collection_;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSectionsInCollectionView(CollectionView*) { return 1; }
    virtual int numberOfItemsInSection(CollectionView* collectionView, int section) = 0;
    virtual CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                                       const IndexPath& indexPath) = 0;
};

class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;

    // Default: the collection's item size.
    virtual QSizeF sizeForItemAtIndexPath(CollectionView* collectionView, const IndexPath&);
    virtual void didSelectItemAtIndexPath(CollectionView*, const IndexPath&) {}
};

// Items laid out by a vertical flow layout: rows filled from the left, as many items as fit,
// spread over the row's width; a lone item is centred. Rows are as tall as their tallest item.
// Each item is a stop of the Tab order; the arrow keys move through the grid, Enter and Space
// select the item with the focus.
class CollectionView : public QScrollArea {
    Q_OBJECT
public:
    explicit CollectionView(QWidget* parent = nullptr);

    void setDataSource(CollectionViewDataSource* dataSource) { dataSource_ = dataSource; }
    void setDelegate(CollectionViewDelegate* delegate) { delegate_ = delegate; }

    QSizeF itemSize() const { return itemSize_; }
    void setMinimumInteritemSpacing(double spacing) { interitem_ = spacing; }
    void setSectionInset(const QMargins& inset) { inset_ = inset; }
    void setBackgroundColor(const QColor& color);

    void registerCell(const QString& identifier, std::function<CollectionViewCell*()> factory);
    CollectionViewCell* dequeueReusableCell(const QString& identifier);

    void reloadData();
    CollectionViewCell* cellForItemAtIndexPath(const IndexPath& indexPath) const;
    QRect frameForItemAtIndexPath(const IndexPath& indexPath) const;
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CollectionViewCell;

    void layoutItems();
    void itemTapped(CollectionViewCell* cell);
    // The keyboard: the focus goes to the item beside the cell in the arrow's direction.
    void moveFocus(CollectionViewCell* from, int key);

    CollectionViewDataSource* dataSource_ = nullptr;
    CollectionViewDelegate* delegate_ = nullptr;
    QWidget* canvas_;
    QSizeF itemSize_{50, 50};
    double interitem_ = 10;
    double line_ = 10;
    QMargins inset_;
    std::map<IndexPath, CollectionViewCell*> cells_;
    std::map<IndexPath, QRect> frames_;
    ReusePool<CollectionViewCell> pool_;
};

} // namespace platform
