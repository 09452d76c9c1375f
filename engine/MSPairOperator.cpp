/*
 * Copies a bracket as its own class, not as a plain operator.
 */
#include "engine/MSPairOperator.h"

std::shared_ptr<MSElement> MSPairOperator::copy() const {
    return std::make_shared<MSPairOperator>(*this);
}
