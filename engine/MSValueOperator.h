/*
 * Defines an operator that takes arguments and yields a value, built on the argument count and
 * compute block of MSOperator. The constructor stores a class tag that classof later tests, and
 * the using lines make the base's argument and compute members public here. A new operator takes
 * two arguments until a setter, a keyed value or an archive changes that.
 */
#pragma once

#include "engine/MSOperator.h"

// A prefix, infix or postfix operator that computes a value ("+", "-", "x", "%", "=", ",").
class MSValueOperator : public MSOperator {
public:
    MSValueOperator() : MSOperator(MSElementClass::ValueOperator) {
        opStyle_ = Value;
        argsCount_ = 2;
    }

    // Compares the stored tag, not the C++ type, so an object built with another tag does not
    // match.
    static bool classof(const MSElement& element) {
        return element.elementClass() == MSElementClass::ValueOperator;
    }

    static std::shared_ptr<MSValueOperator>
    operatorWithParluneKeyValue(const QVariantMap& keyValue) {
        return makeWithKeyValue<MSValueOperator>(keyValue);
    }

    // Non-zero writes a one-argument operator before its argument in script text.
    qint32 direction() const { return direction_; }
    void setDirection(qint32 direction) { direction_ = direction; }
    using MSOperator::argsCount;
    using MSOperator::computeBlock;
    using MSOperator::computeParluneArgs;
    using MSOperator::computeParluneWithBlock;
    using MSOperator::setArgsCount;

    QString className() const override { return QStringLiteral("MSValueOperator"); }
    std::shared_ptr<MSElement> copy() const override;
    bool setValue(const QVariant& value, const QString& key) override;
    void encodeWithCoder(QVariantMap& coder) const override;
    void initWithCoder(const QVariantMap& coder) override;

private:
    qint32 direction_ = 0;
};
