/*
 * Reads and writes go to the backend while one is set, otherwise to a string in memory.
 */
#include "platform/foundation/Pasteboard.h"

namespace platform {

Pasteboard& Pasteboard::general() {
    static Pasteboard pasteboard;
    return pasteboard;
}

QString Pasteboard::string() const {
    return backend_ ? backend_->text() : memory_;
}

void Pasteboard::setString(const QString& text) {
    if (backend_)
        backend_->setText(text);
    else
        memory_ = text;
}

void Pasteboard::setBackend(std::unique_ptr<Backend> backend) {
    // No text is carried over: memory_ keeps its old value and shows again once the backend is
    // null.
    backend_ = std::move(backend);
}

} // namespace platform
