#pragma once

#include <QScrollArea>

namespace platform {

// A view that shows part of a larger content view and scrolls over it, by its scroll bars, the
// wheel, or dragging the content.
class ScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);

    QWidget* contentView() const { return widget(); }
    void setContentSize(const QSize& size);
    QSize contentSize() const;
    QPoint contentOffset() const;
    void setContentOffset(const QPoint& offset);

    void setShowsHorizontalScrollIndicator(bool shows);
    void setShowsVerticalScrollIndicator(bool shows);
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }

signals:
    void didScroll();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool scrollEnabled_ = true;
    bool dragging_ = false;
    QPoint dragStart_;
    QPoint offsetAtStart_;
};

} // namespace platform
