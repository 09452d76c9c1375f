#pragma once

#include "platform/foundation/Pasteboard.h"

namespace platform {

// The desktop's clipboard as the general pasteboard's store.
class SystemClipboard final : public Pasteboard::Backend {
public:
    // Hands the general pasteboard the clipboard of the running GUI application; without one
    // the pasteboard stays in memory and a log line says so.
    static void install();

    QString text() const override;
    void setText(const QString& text) override;
};

} // namespace platform
