#include "engine/MSOperator.h"

#include "engine/MSElementTable.h"

#include <QHashFunctions>

MSOperator::MSOperator(const MSOperator& other)
    : MSElement(other), m_opStyle(other.m_opStyle), m_argsCount(other.m_argsCount),
      m_computeBlock(other.m_computeBlock), m_uuid(other.uuid()), m_uuidMade(true),
      m_name(other.m_name), m_showName(other.m_showName), m_level(other.m_level),
      m_jsTransferOperator(other.m_jsTransferOperator ? std::static_pointer_cast<MSOperator>(
                                                            other.m_jsTransferOperator->copy())
                                                      : nullptr),
      m_blockCustomToExpression(other.m_blockCustomToExpression) {}

const QString& MSOperator::uuid() const {
    if (!m_uuidMade) {
        m_uuid = m_name + QString::number(m_level);
        m_uuidMade = true;
    }
    return m_uuid;
}

void MSOperator::setShowName(const QString& showName) {
    m_showName = showName;
    noteNamingChange();
}

bool MSOperator::isEqual(const MSElement& other) const {
    if (this == &other)
        return true;
    const auto* op = MSElementCast<MSOperator>(&other);
    return op && op->uuid() == uuid();
}

size_t MSOperator::hash() const {
    return qHash(uuid());
}

std::shared_ptr<MSElement> MSOperator::copy() const {
    return std::make_shared<MSOperator>(*this);
}

bool MSOperator::setValue(const QVariant& value, const QString& key) {
    if (assignNaming(value, key, m_name, m_showName))
        return true;
    if (key == MSElementKey::level)
        return assignInteger(value, m_level);
    return MSElement::setValue(value, key);
}

QVariant MSOperator::archivedComputeBlock() const {
    return m_computeBlock ? QVariant(uuid()) : QVariant();
}

std::shared_ptr<const MSOperator> MSOperator::builtInOperator(const QVariant& reference) {
    if (!reference.isValid())
        return nullptr;
    return MSElementTable::builtInOperator(reference.toString());
}

void MSOperator::restoreComputeBlock(const QVariant& reference) {
    const auto builtIn = builtInOperator(reference);
    m_computeBlock = builtIn ? builtIn->m_computeBlock : nullptr;
}

void MSOperator::encodeWithCoder(QVariantMap& coder) const {
    MSElement::encodeWithCoder(coder);
    coder.insert(MSElementKey::opStyle, qint64(m_opStyle));
    coder.insert(MSElementKey::name, archiveText(m_name));
    coder.insert(MSElementKey::showName, archiveText(m_showName));
    coder.insert(MSElementKey::level, m_level);
    coder.insert(MSElementKey::uuid, uuid());
    coder.insert(MSElementKey::jsTransferOperator,
                 m_jsTransferOperator ? QVariant(archivedDataWithRootObject(*m_jsTransferOperator))
                                      : QVariant());
    coder.insert(MSElementKey::blockCustomToExpression,
                 m_blockCustomToExpression ? QVariant(uuid()) : QVariant());
}

void MSOperator::initWithCoder(const QVariantMap& coder) {
    MSElement::initWithCoder(coder);
    m_opStyle = qint32(coder.value(MSElementKey::opStyle).toLongLong());
    m_name = coder.value(MSElementKey::name).toString();
    m_showName = coder.value(MSElementKey::showName).toString();
    m_level = coder.value(MSElementKey::level).toLongLong();
    m_uuid = coder.value(MSElementKey::uuid).toString();
    m_uuidMade = !m_uuid.isNull();
    m_jsTransferOperator = MSElementCast<MSOperator>(
        unarchiveObjectWithData(coder.value(MSElementKey::jsTransferOperator).toMap()));
    const auto builtIn = builtInOperator(coder.value(MSElementKey::blockCustomToExpression));
    m_blockCustomToExpression = builtIn ? builtIn->m_blockCustomToExpression : nullptr;
    noteNamingChange();
}
