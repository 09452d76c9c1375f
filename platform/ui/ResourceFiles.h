#pragma once

#include <QString>

namespace platform {

// The full path of a resource file, given its path below the resources folder; empty when
// there is no such file.
QString resourceFile(const QString& relativePath);

} // namespace platform
