/*
 * Gives operators their identity, copying and archiving. The identity text drives equality and
 * hashing, and it also stands in for closures in an archive, where a function cannot be stored.
 * Reading back looks the identity up among the built-in operators and takes the closure from the
 * one found. A copy makes its own copy of the transfer operator and takes over the identity as
 * already made.
 */
#include "engine/MSOperator.h"

#include "engine/MSElementTable.h"

#include <QHashFunctions>

// The transfer operator's copy is an operator like the operator copied.
MSOperator::MSOperator(const MSOperator& other)
    : MSElement(other), opStyle_(other.opStyle_), argsCount_(other.argsCount_),
      computeBlock_(other.computeBlock_), uuid_(other.uuid()), uuidMade_(true), name_(other.name_),
      showName_(other.showName_), level_(other.level_),
      jsTransferOperator_(other.jsTransferOperator_ ? std::static_pointer_cast<MSOperator>(
                                                          other.jsTransferOperator_->copy())
                                                    : nullptr),
      blockCustomToExpression_(other.blockCustomToExpression_) {}

// Name "max" with level 1 gives "max1". A later change of name or level does not alter a text
// already made, so both must be set before the first comparison, hash, copy or archiving, each of
// which asks for it.
const QString& MSOperator::uuid() const {
    if (!uuidMade_) {
        uuid_ = name_ + QString::number(level_);
        uuidMade_ = true;
    }
    return uuid_;
}

void MSOperator::setShowName(const QString& showName) {
    showName_ = showName;
    noteNamingChange();
}

bool MSOperator::isEqual(const MSElement& other) const {
    if (this == &other)
        return true;
    const auto* op = MSElementCast<MSOperator>(&other);
    return op && op->uuid() == uuid();
}

// Hashes the same text that isEqual compares, so equal operators have equal hashes.
size_t MSOperator::hash() const {
    return qHash(uuid());
}

std::shared_ptr<MSElement> MSOperator::copy() const {
    return std::make_shared<MSOperator>(*this);
}

bool MSOperator::setValue(const QVariant& value, const QString& key) {
    if (assignNaming(value, key, name_, showName_))
        return true;
    if (key == MSElementKey::level)
        return assignInteger(value, level_);
    return MSElement::setValue(value, key);
}

QVariant MSOperator::archivedComputeBlock() const {
    return computeBlock_ ? QVariant(uuid()) : QVariant();
}

std::shared_ptr<const MSOperator> MSOperator::builtInOperator(const QVariant& reference) {
    if (!reference.isValid())
        return nullptr;
    return MSElementTable::builtInOperator(reference.toString());
}

// Without a reference, or when no built-in operator matches it, the operator ends up with no
// closure and computing it gives none.
void MSOperator::restoreComputeBlock(const QVariant& reference) {
    const auto builtIn = builtInOperator(reference);
    computeBlock_ = builtIn ? builtIn->computeBlock_ : nullptr;
}

// The argument count and the compute closure are not written here.
void MSOperator::encodeWithCoder(QVariantMap& coder) const {
    MSElement::encodeWithCoder(coder);
    coder.insert(MSElementKey::opStyle, qint64(opStyle_));
    coder.insert(MSElementKey::name, archiveText(name_));
    coder.insert(MSElementKey::showName, archiveText(showName_));
    coder.insert(MSElementKey::level, level_);
    coder.insert(MSElementKey::uuid, uuid());
    coder.insert(MSElementKey::jsTransferOperator,
                 jsTransferOperator_ ? QVariant(archivedDataWithRootObject(*jsTransferOperator_))
                                     : QVariant());
    coder.insert(MSElementKey::blockCustomToExpression,
                 blockCustomToExpression_ ? QVariant(uuid()) : QVariant());
}

void MSOperator::initWithCoder(const QVariantMap& coder) {
    MSElement::initWithCoder(coder);
    opStyle_ = qint32(coder.value(MSElementKey::opStyle).toLongLong());
    name_ = coder.value(MSElementKey::name).toString();
    showName_ = coder.value(MSElementKey::showName).toString();
    level_ = coder.value(MSElementKey::level).toLongLong();
    uuid_ = coder.value(MSElementKey::uuid).toString();
    // An archive without an identity gives a null string, so the text is made on the next request
    // from the name and level just read.
    uuidMade_ = !uuid_.isNull();
    jsTransferOperator_ = MSElementCast<MSOperator>(
        unarchiveObjectWithData(coder.value(MSElementKey::jsTransferOperator).toMap()));
    const auto builtIn = builtInOperator(coder.value(MSElementKey::blockCustomToExpression));
    blockCustomToExpression_ = builtIn ? builtIn->blockCustomToExpression_ : nullptr;
    // Comes after both names are in place, since they were assigned directly and not through
    // setShowName.
    noteNamingChange();
}
