#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

namespace platform {
class GradientView;
class Label;
class ScrollView;
} // namespace platform

// The typed line on one line of fixed height. A line longer than the view scrolls sideways,
// showing its end after every change; faded edges show that more lies beyond. Short lines
// stand at the right edge.
class KelvorQVInputTextView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeWidth = 6;
    static constexpr double kFontSize = 19;
    static constexpr double kEndTolerance = 0.5;

    explicit KelvorQVInputTextView(QWidget* parent = nullptr, const QRect& frame = {});

    // None until first set; setting none leaves the line shown as it is.
    std::optional<QString> text() const { return text_; }
    void setText(const std::optional<QString>& text);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    // None draws the fades black.
    std::optional<QColor> fadeColor() const { return fadeColor_; }
    void setFadeColor(const std::optional<QColor>& color);

    platform::ScrollView* scrollView() const { return scrollView_; }
    platform::Label* textLabel() const { return textLabel_; }
    platform::GradientView* leftFadeView() const { return leftFadeView_; }
    platform::GradientView* rightFadeView() const { return rightFadeView_; }

    void scrollViewDidScroll();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupViews();
    platform::GradientView* createFadeView(const QRect& frame, bool leftToRight);
    void updateFadeLayers();
    void updateText();
    void scrollToRight();
    void updateFadeViews();
    QColor effectiveFadeColor() const;
    QRect leftFadeFrame() const;
    QRect rightFadeFrame() const;

    std::optional<QString> text_;
    QFont font_;
    QColor textColor_;
    std::optional<QColor> fadeColor_;
    // Children of this view.
    platform::ScrollView* scrollView_ = nullptr;
    platform::Label* textLabel_ = nullptr;
    platform::GradientView* leftFadeView_ = nullptr;
    platform::GradientView* rightFadeView_ = nullptr;
};
