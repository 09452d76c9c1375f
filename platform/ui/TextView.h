#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

namespace platform {

// A multi-line text editor. While the keyboard focus is in it, or on a key of its input
// accessory view (a bar of extra keys), that view stands at its bottom edge.
class TextView : public QWidget {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QPlainTextEdit* editor() const { return editor_; }

    void setInputAccessoryView(QWidget* view);
    QWidget* inputAccessoryView() const { return accessory_; }

    void becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const;

signals:
    void textChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool holdsFocus() const;
    void layoutParts();

    QPlainTextEdit* editor_;
    QPointer<QWidget> accessory_;
};

} // namespace platform
