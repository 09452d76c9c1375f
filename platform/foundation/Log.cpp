/*
 * Holds the one definition of the category Log.h declares.
 */
#include "platform/foundation/Log.h"

namespace platform {

Q_LOGGING_CATEGORY(lcParlune, "parlune")

} // namespace platform
