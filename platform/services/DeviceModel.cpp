/*
 * Joins two short system files into a name, or uses Qt's system information when the product name
 * is missing or blank.
 */
#include "platform/services/DeviceModel.h"

#include <QFile>
#include <QSysInfo>

namespace platform {

namespace {

QString firmwareText(const char* path) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(256)).simplified();
}

} // namespace

QString DeviceModel::name() {
    const QString vendor = firmwareText("/sys/devices/virtual/dmi/id/sys_vendor");
    const QString product = firmwareText("/sys/devices/virtual/dmi/id/product_name");
    // With vendor "Foo", "Foo X1" stays and "X1" becomes "Foo X1". An empty vendor is a prefix of
    // everything.
    if (!product.isEmpty())
        return product.startsWith(vendor) ? product
                                          : (vendor + QLatin1Char(' ') + product).trimmed();
    return QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture();
}

} // namespace platform
