/*
 * Provides the one compiled copy of the stack for text and for numbers.
 */
#include "engine/MSStack.h"

template class MSStack<QString>;
template class MSStack<double>;
