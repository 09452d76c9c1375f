#include "platform/services/Analytics.h"

#include "platform/foundation/Log.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

void Analytics::configure() {
    qCInfo(lcParlune) << "analytics: configured (events are logged only)";
}

void Analytics::logEvent(const QString& name, const QVariantMap& parameters) {
    qCInfo(lcParlune).noquote()
        << "analytics: event" << name
        << QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact);
}

} // namespace platform
