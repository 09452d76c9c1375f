#pragma once

#include <QList>
#include <QWidget>
#include <functional>

namespace platform {

class Button;
class Label;
class NavigationItem;

// The bar at the top of a navigation controller: the top screen's title and bar buttons, and a
// back button while there is a screen to go back to and the top screen has no left buttons.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit NavigationBar(QWidget* parent = nullptr);

    void setItem(NavigationItem* item, const QString& backTitle, bool canGoBack);
    void setBackAction(std::function<void()> action) { back_ = std::move(action); }

    Label* titleLabel() const { return title_; }
    Button* backButton() const { return backButton_; }
    // From the left edge inwards, as the items are listed.
    const QList<Button*>& leftButtons() const { return left_; }
    // From the right edge inwards, as the items are listed.
    const QList<Button*>& rightButtons() const { return right_; }

    // Escape: presses the back button when it shows, else the first left button (where the
    // screens put their Close or Cancel). False when there is neither.
    bool pressBackOrLeading();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void layoutBar();

    NavigationItem* item_ = nullptr;
    QString backTitle_;
    bool canGoBack_ = false;
    std::function<void()> back_;
    Label* title_;
    Button* backButton_;
    QList<Button*> left_;
    QList<Button*> right_;
    QMetaObject::Connection watch_;
};

} // namespace platform
