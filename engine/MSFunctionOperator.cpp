#include "engine/MSFunctionOperator.h"

std::shared_ptr<MSElement> MSFunctionOperator::copy() const {
    return std::make_shared<MSFunctionOperator>(*this);
}

bool MSFunctionOperator::setValue(const QVariant& value, const QString& key) {
    if (key == MSElementKey::argsCount)
        return assignInteger(value, argsCount_);
    return MSOperator::setValue(value, key);
}

void MSFunctionOperator::encodeWithCoder(QVariantMap& coder) const {
    MSOperator::encodeWithCoder(coder);
    coder.insert(MSElementKey::computeBlock, archivedComputeBlock());
    coder.insert(MSElementKey::argsCount, argsCount_);
}

void MSFunctionOperator::initWithCoder(const QVariantMap& coder) {
    MSOperator::initWithCoder(coder);
    restoreComputeBlock(coder.value(MSElementKey::computeBlock));
    argsCount_ = coder.value(MSElementKey::argsCount).toLongLong();
}
