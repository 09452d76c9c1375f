#include "platform/services/StoreUpdateChecker.h"

#include "platform/foundation/Log.h"

namespace platform {

StoreUpdateChecker& StoreUpdateChecker::shared() {
    static StoreUpdateChecker checker;
    return checker;
}

void StoreUpdateChecker::setAlertType(AlertType type) {
    alertType_ = type;
    qCInfo(lcParlune) << "update checker: alert type" << int(type);
}

void StoreUpdateChecker::checkVersionDaily() {
    qCInfo(lcParlune) << "update checker: daily check";
}

} // namespace platform
