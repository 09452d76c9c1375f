/*
 * Marks an operator as a bracket by its class and by the Pair style, which is what the base class
 * checks before comparing the name with "(" or ")", so the style must stay set for brackets to be
 * recognised.
 */
#pragma once

#include "engine/MSOperator.h"

// A bracket, "(" or ")"; it groups and computes nothing.
class MSPairOperator : public MSOperator {
public:
    MSPairOperator() : MSOperator(MSElementClass::PairOperator) { opStyle_ = Pair; }

    static bool classof(const MSElement& element) {
        return element.elementClass() == MSElementClass::PairOperator;
    }

    static std::shared_ptr<MSPairOperator>
    operatorWithParluneKeyValue(const QVariantMap& keyValue) {
        return makeWithKeyValue<MSPairOperator>(keyValue);
    }

    QString className() const override { return QStringLiteral("MSPairOperator"); }
    std::shared_ptr<MSElement> copy() const override;
};
