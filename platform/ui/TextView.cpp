#include "platform/ui/TextView.h"

#include "platform/ui/View.h"

#include <QEvent>

namespace platform {

TextView::TextView(QWidget* parent) : QWidget(parent), editor_(new QPlainTextEdit(this)) {
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->installEventFilter(this);
    connect(editor_, &QPlainTextEdit::textChanged, this, &TextView::textChanged);
}

QString TextView::text() const {
    return editor_->toPlainText();
}

void TextView::setText(const QString& text) {
    editor_->setPlainText(text);
}

void TextView::setInputAccessoryView(QWidget* view) {
    if (accessory_ && accessory_ != view)
        View::discard(accessory_);
    accessory_ = view;
    if (view) {
        view->setParent(this);
        view->setVisible(isFirstResponder());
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

void TextView::layoutParts() {
    const bool showAccessory = accessory_ && isFirstResponder();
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

bool TextView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        layoutParts();
    return false;
}

} // namespace platform
