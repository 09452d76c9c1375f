#pragma once

#include "platform/foundation/Scheduler.h"

#include <QColor>
#include <QPointF>
#include <QWidget>

namespace platform {

class ActivityIndicatorView;
class Label;

// An overlay over a view with a short text (text mode: a toast, which lets touches through) or a
// spinning wheel with a text (indeterminate mode: a waiting view, which holds touches back). It
// fades in and out; a hide can wait for a delay, and a hidden overlay can remove itself.
class ProgressHUD : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Indeterminate, Text };

    static constexpr double kAnimationDuration = 0.3;

    // Makes an overlay over `view` and shows it.
    static ProgressHUD* showHUDAddedTo(QWidget* view, bool animated);

    explicit ProgressHUD(QWidget* view);

    void setMode(Mode mode);
    Mode mode() const { return mode_; }
    void setLabelText(const QString& text);
    void setDetailsLabelText(const QString& text);
    Label* label() const { return label_; }
    Label* detailsLabel() const { return details_; }
    // The box's centre relative to the view's centre.
    void setOffset(const QPointF& offset);
    QPointF offset() const { return offset_; }
    // Colour of the texts and the wheel.
    void setContentColor(const QColor& color);
    QColor contentColor() const { return content_; }
    // Removes and deletes the overlay once it is hidden.
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }

    void showAnimated(bool animated);
    void hideAnimated(bool animated);
    void hideAnimated(bool animated, double afterDelay);

    // The box holding the content, for placement checks.
    QRect bezelFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();
    void done();
    void applyTouchMode();

    Mode mode_ = Mode::Indeterminate;
    ActivityIndicatorView* indicator_;
    Label* label_;
    Label* details_;
    QPointF offset_;
    QColor content_;
    bool removeOnHide_ = false;
    TaskHandle delayedHide_;
};

} // namespace platform
