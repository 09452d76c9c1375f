/*
 * Wraps a plain-text editor in a widget and gives up space below it to an optional bar while the
 * focus is in either. Focus changes, resizes and a new bar end in layoutParts, which works out the
 * split afresh from holdsFocus.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/View.h"

#include <QApplication>

namespace platform {

TextView::TextView(QWidget* parent) : QWidget(parent), editor_(new QPlainTextEdit(this)) {
    editor_->setFrameShape(QFrame::NoFrame);
    connect(editor_, &QPlainTextEdit::textChanged, this, &TextView::textChanged);
    // Heard application-wide, because focus moves between the editor and the bar's keys, which are
    // other widgets than this one.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (isAncestorOf(old) || isAncestorOf(now))
            layoutParts();
    });
}

QString TextView::text() const {
    return editor_->toPlainText();
}

void TextView::setText(const QString& text) {
    editor_->setPlainText(text);
}

void TextView::setInputAccessoryView(QWidget* view) {
    // Setting the same view again must not discard it.
    if (accessory_ && accessory_ != view)
        View::discard(accessory_);
    accessory_ = view;
    if (view) {
        view->setParent(this);
        view->setVisible(holdsFocus());
    }
    layoutParts();
}

void TextView::becomeFirstResponder() {
    editor_->setFocus(Qt::OtherFocusReason);
}

void TextView::resignFirstResponder() {
    editor_->clearFocus();
}

bool TextView::isFirstResponder() const {
    return editor_->hasFocus();
}

// The editor, or a key of the bar, so that Tab can reach the keys without sending the bar away.
bool TextView::holdsFocus() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == editor_ || (accessory_ && accessory_->isAncestorOf(focused)));
}

void TextView::layoutParts() {
    const bool showAccessory = accessory_ && holdsFocus();
    // With a height of 600 and a bar of 44, the editor gets 556 and the bar starts at y 556.
    const int bar = showAccessory ? accessory_->height() : 0;
    editor_->setGeometry(0, 0, width(), height() - bar);
    if (accessory_) {
        accessory_->setGeometry(0, height() - bar, width(), accessory_->height());
        accessory_->setVisible(showAccessory);
    }
}

void TextView::resizeEvent(QResizeEvent*) {
    layoutParts();
}

} // namespace platform
