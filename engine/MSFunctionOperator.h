#pragma once

#include "engine/MSOperator.h"
#include "engine/NSError.h"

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

    // A function defined by one script declaration such as "function f(a, b) {return a*b}":
    // the declaration is run in the script context and the operator, of level 1 with one
    // argument per parameter, calls f there. None, with the error in the slot, when the source
    // holds no declaration or several, the name is not letters then digits, or running the
    // declaration throws.
    static std::shared_ptr<MSFunctionOperator>
    operatorWithParluneJSFunction(const QString& source, std::optional<NSError>* error);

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
