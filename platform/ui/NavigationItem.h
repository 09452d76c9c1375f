#pragma once

#include "platform/ui/BarButtonItem.h"

#include <QList>
#include <QObject>

namespace platform {

// What a screen shows in the navigation bar while it is on top: a title and the bar buttons
// on either side. Right items are listed from the right edge inwards.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setTitle(const QString& title);
    QString title() const { return title_; }

    void setLeftBarButtonItem(const BarButtonItem& item) { setLeftBarButtonItems({item}); }
    void setLeftBarButtonItems(const QList<BarButtonItem>& items);
    const QList<BarButtonItem>& leftBarButtonItems() const { return left_; }

    void setRightBarButtonItem(const BarButtonItem& item) { setRightBarButtonItems({item}); }
    void setRightBarButtonItems(const QList<BarButtonItem>& items);
    const QList<BarButtonItem>& rightBarButtonItems() const { return right_; }

signals:
    void changed();

private:
    QString title_;
    QList<BarButtonItem> left_;
    QList<BarButtonItem> right_;
};

} // namespace platform
