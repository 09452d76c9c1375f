/*
 * Answers from two values its callers set; it changes neither itself.
 */
#include "shell/QVRateForAskManager.h"

QVRateForAskManager& QVRateForAskManager::shareInstance() {
    static QVRateForAskManager instance;
    return instance;
}

bool QVRateForAskManager::shouldAskForRate() const {
    return !haveAskForRate_ && calculationCount_ > 2;
}
