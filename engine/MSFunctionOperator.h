#pragma once

#include "engine/MSOperator.h"

// A named function applied to bracketed arguments ("sin", "max").
class MSFunctionOperator : public MSOperator {
public:
    MSFunctionOperator() : MSOperator(MSElementClass::FunctionOperator) {
        opStyle_ = Function;
        argsCount_ = 1;
    }

    static bool classof(const MSElement& element) {
        return element.elementClass() == MSElementClass::FunctionOperator;
    }

    static std::shared_ptr<MSFunctionOperator>
    operatorWithParluneKeyValue(const QVariantMap& keyValue) {
        return makeWithKeyValue<MSFunctionOperator>(keyValue);
    }

    using MSOperator::argsCount;
    using MSOperator::computeBlock;
    using MSOperator::computeParluneArgs;
    using MSOperator::computeParluneWithBlock;
    using MSOperator::setArgsCount;

    QString className() const override { return QStringLiteral("MSFunctionOperator"); }
    std::shared_ptr<MSElement> copy() const override;
    bool setValue(const QVariant& value, const QString& key) override;
    void encodeWithCoder(QVariantMap& coder) const override;
    void initWithCoder(const QVariantMap& coder) override;
};
