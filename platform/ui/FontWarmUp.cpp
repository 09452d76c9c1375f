/*
 * Starts the font read on construction and joins in the destructor, since destroying a joinable
 * std::thread terminates the program.
 */
#include "platform/ui/FontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

namespace platform {

FontWarmUp::FontWarmUp() : thread_([] { QFontDatabase::families(); }) {}

FontWarmUp::~FontWarmUp() {
    thread_.join();
}

} // namespace platform
