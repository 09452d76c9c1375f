#include "engine/MSFunctionOperator.h"

std::shared_ptr<MSElement> MSFunctionOperator::copy() const {
    return std::make_shared<MSFunctionOperator>(*this);
}

bool MSFunctionOperator::setValue(const QVariant& value, const QString& key) {
    if (key == MSElementKey::argsCount)
        return assignInteger(value, m_argsCount);
    return MSOperator::setValue(value, key);
}

void MSFunctionOperator::encodeWithCoder(QVariantMap& coder) const {
    MSOperator::encodeWithCoder(coder);
    coder.insert(MSElementKey::computeBlock, archivedComputeBlock());
    coder.insert(MSElementKey::argsCount, m_argsCount);
}

void MSFunctionOperator::initWithCoder(const QVariantMap& coder) {
    MSOperator::initWithCoder(coder);
    restoreComputeBlock(coder.value(MSElementKey::computeBlock));
    m_argsCount = coder.value(MSElementKey::argsCount).toLongLong();
}
