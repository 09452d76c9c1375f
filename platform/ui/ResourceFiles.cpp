/*
 * Joins the path to the resources folder fixed at build time; a folder also gives empty.
 */
#include "platform/ui/ResourceFiles.h"

#include <QFileInfo>

namespace platform {

QString resourceFile(const QString& relativePath) {
    const QString path = QStringLiteral(PARLUNE_SOURCE_RESOURCES) + "/" + relativePath;
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace platform
