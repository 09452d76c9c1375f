#pragma once

#include <QLoggingCategory>

namespace platform {

// The common diagnostic category. Platform and system code log through "parlune" or a
// sub-category of it ("parlune.defaults", "parlune.bundle", ...), so QT_LOGGING_RULES can
// silence or select them together.
Q_DECLARE_LOGGING_CATEGORY(lcParlune)

} // namespace platform
