#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace platform {

class Button;
class ImageView;
class Label;
class TableView;

// One row of a table. The built-in styles lay out a text, a detail text and an image; custom
// rows put their own widgets into contentView(). A horizontal drag reveals the row's actions.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class Style { Default, Value1, Subtitle };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };

    explicit TableViewCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                           QWidget* parent = nullptr);

    QString reuseIdentifier() const { return reuseIdentifier_; }

    QWidget* contentView() const { return content_; }
    Label* textLabel() const { return text_; }
    Label* detailTextLabel() const { return detail_; }
    ImageView* imageView() const { return image_; }

    void setAccessoryType(AccessoryType type);
    AccessoryType accessoryType() const { return accessory_; }

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return background_; }

    virtual void setSelected(bool selected, bool animated = false);
    bool isSelected() const { return selected_; }
    void setHighlighted(bool highlighted);

    // Edit-menu actions this row answers itself (the table's delegate gets the others).
    virtual bool canPerformAction(const QString& action);
    virtual void performAction(const QString& action);

    // How far the row's actions are revealed, in points.
    int revealedWidth() const { return revealed_; }

    // As a tap on the row, for the keyboard and assistive tools; the row may be gone after it.
    void activate();
    // The row's context menu (its edit-menu commands and actions), under the row.
    void showMenu();
    bool isActivatable() const;
    bool hasMenu() const;
    // The row's texts as shown: the text label's, the detail's, then those of its own labels.
    QStringList texts() const;

protected:
    // Called before the table hands the row out again.
    virtual void prepareForReuse();
    virtual void layoutContent();

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TableView;
    template <typename> friend class ReusePool;

    void reveal(int width);
    void discardActionButtons();
    void layoutCell();
    int accessoryWidth() const;

    Style style_;
    QString reuseIdentifier_;
    QWidget* content_;
    Label* text_;
    Label* detail_;
    ImageView* image_;
    QWidget* actionsStrip_;
    QList<Button*> actionButtons_;
    AccessoryType accessory_ = AccessoryType::None;
    QColor background_ = Qt::white;
    bool selected_ = false;
    bool highlighted_ = false;
    bool fading_ = false;
    quint64 fadeGeneration_ = 0;
    bool separator_ = false;
    int separatorInset_ = 16;
    QPointer<TableView> table_;

    // Touch tracking.
    QPoint pressAt_;
    bool pressed_ = false;
    bool swiping_ = false;
    bool longPressed_ = false;
    int revealStart_ = 0;
    int revealed_ = 0;
    quint64 pressGeneration_ = 0;
};

} // namespace platform
