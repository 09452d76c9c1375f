#include "engine/MSValueOperator.h"

std::shared_ptr<MSElement> MSValueOperator::copy() const {
    return std::make_shared<MSValueOperator>(*this);
}

bool MSValueOperator::setValue(const QVariant& value, const QString& key) {
    if (key == MSElementKey::argsCount)
        return assignInteger(value, m_argsCount);
    if (key == MSElementKey::direction)
        return assignInteger(value, m_direction);
    return MSOperator::setValue(value, key);
}

void MSValueOperator::encodeWithCoder(QVariantMap& coder) const {
    MSOperator::encodeWithCoder(coder);
    coder.insert(MSElementKey::argsCount, m_argsCount);
    coder.insert(MSElementKey::direction, qint64(m_direction));
    coder.insert(MSElementKey::computeBlock, archivedComputeBlock());
}

void MSValueOperator::initWithCoder(const QVariantMap& coder) {
    MSOperator::initWithCoder(coder);
    m_argsCount = coder.value(MSElementKey::argsCount).toLongLong();
    m_direction = qint32(coder.value(MSElementKey::direction).toLongLong());
    restoreComputeBlock(coder.value(MSElementKey::computeBlock));
}
