/*
 * Copies an operator, sets its numbers by key and moves it in and out of an archive. Each override
 * deals with the argument count and direction itself and leaves the rest to MSOperator. What
 * encodeWithCoder writes, initWithCoder must read under the same key.
 */
#include "engine/MSValueOperator.h"

std::shared_ptr<MSElement> MSValueOperator::copy() const {
    return std::make_shared<MSValueOperator>(*this);
}

bool MSValueOperator::setValue(const QVariant& value, const QString& key) {
    if (key == MSElementKey::argsCount)
        return assignInteger(value, argsCount_);
    if (key == MSElementKey::direction)
        return assignInteger(value, direction_);
    return MSOperator::setValue(value, key);
}

void MSValueOperator::encodeWithCoder(QVariantMap& coder) const {
    MSOperator::encodeWithCoder(coder);
    coder.insert(MSElementKey::argsCount, argsCount_);
    coder.insert(MSElementKey::direction, qint64(direction_));
    coder.insert(MSElementKey::computeBlock, archivedComputeBlock());
}

void MSValueOperator::initWithCoder(const QVariantMap& coder) {
    MSOperator::initWithCoder(coder);
    // An archive without this key gives 0, which replaces the 2 set by the constructor.
    argsCount_ = coder.value(MSElementKey::argsCount).toLongLong();
    direction_ = qint32(coder.value(MSElementKey::direction).toLongLong());
    restoreComputeBlock(coder.value(MSElementKey::computeBlock));
}
