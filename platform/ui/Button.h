#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/KeptTextLayout.h"

#include <QAbstractButton>
#include <QColor>
#include <QHash>

#include <functional>

namespace platform {

// A push button whose title, title colour, image and background image are given per control
// state, falling back to the normal state's. It is tapped when clicked() is emitted (a touch
// that ends inside it). The keyboard focus reaches it by Tab, never by a click, and Enter or
// Space presses it while it has the focus.
class Button : public QAbstractButton {
    Q_OBJECT
public:
    // Control states; a button's state combines them (highlighted and selected: 5).
    enum State { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };

    explicit Button(QWidget* parent = nullptr);

    void setTitle(const QString& title, int state = Normal);
    QString currentTitle() const;

    void setTitleColor(const QColor& color, int state = Normal);
    QColor titleColor(int state = Normal) const;

    void setImage(const Image& image, int state = Normal);
    Image image(int state = Normal) const;
    Image currentImage() const;

    // The image is drawn at its own size times this scale (1 by default), within the button.
    void setImageScale(double scale);

    void setBackgroundImage(const Image& image, int state = Normal);
    Image backgroundImage(int state = Normal) const;

    void setTitleFont(const QFont& font);
    // The font the title is drawn in: the button's own, made smaller where the title would not
    // fit beside the image (down to kMinimumTitleScale of its size), and the title's width in it.
    static constexpr double kMinimumTitleScale = 0.5;
    QFont displayedTitleFont() const;
    double displayedTitleWidth() const;

    // The button's own background (one colour for every state), with its corner and border.
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return background_; }
    void setCornerRadius(double radius);
    void setBorderWidth(double width);
    void setBorderColor(const QColor& color);

    // Highlighted while a touch is down inside it. Subclasses may react to both changes.
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    int state() const;

    void setTag(long tag) { tag_ = tag; }
    long tag() const { return tag_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QSizeF glyphSize() const;
    template <typename T> T forState(const QHash<int, T>& table, int state) const;
    void followDown();
    // Hands a key to QAbstractButton, Enter as Space, and shows the press it makes.
    void handleKey(QKeyEvent* event);
    // Runs the handling of a press or release; false when the button is gone after it.
    bool withPaintDeferred(const std::function<void()>& handle);

    QHash<int, QString> titles_;
    QHash<int, QColor> titleColors_;
    QHash<int, Image> images_;
    QHash<int, Image> backgroundImages_;
    QColor background_ = Qt::transparent;
    QColor border_ = Qt::transparent;
    double radius_ = 0;
    double imageScale_ = 1;
    double borderWidth_ = 0;
    bool highlighted_ = false;
    bool selected_ = false;
    long tag_ = 0;
    // A key repaints on every press and release; its title is laid out once per text and font.
    KeptTextLayout titleLayout_;
};

} // namespace platform
