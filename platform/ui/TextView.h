#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

namespace platform {

// A multi-line text editor. While it has the keyboard focus its input accessory view (a bar of
// extra keys) stands at its bottom edge.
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutParts();

    QPlainTextEdit* editor_;
    QPointer<QWidget> accessory_;
};

} // namespace platform
