/*
 * Ties a raw script value to the C++ lifetime of its handle: construction protects it and
 * destruction unprotects it. Conversions and calls go to the runtime with the shared context, and
 * a call's result or thrown value becomes a new handle.
 */
#include "engine/JSValue.h"

JSValue::JSValue(ScriptRuntime* runtime, std::shared_ptr<OpaqueJSContext> context,
                 const OpaqueJSValue* value)
    : runtime_(runtime), context_(std::move(context)), value_(value) {
    runtime_->protect(context_.get(), value_);
}

// Delegating gives the copy its own protect, so that each destructor's unprotect has a matching
// one.
JSValue::JSValue(const JSValue& other) : JSValue(other.runtime_, other.context_, other.value_) {}

JSValue::~JSValue() {
    // Members are destroyed after this body, so the context is still alive here.
    runtime_->unprotect(context_.get(), value_);
}

bool JSValue::isNumber() const {
    return runtime_->isNumber(context_.get(), value_);
}

std::optional<double> JSValue::toNumber() const {
    return runtime_->toNumber(context_.get(), value_);
}

QString JSValue::toString() const {
    return runtime_->toString(context_.get(), value_);
}

std::optional<JSValue> JSValue::callWithArguments(std::span<const double> arguments,
                                                  std::optional<JSValue>* exception) const {
    ScriptRuntime::Value thrown = nullptr;
    ScriptRuntime::Value result = runtime_->call(context_.get(), value_, arguments, &thrown);
    if (!result) {
        if (exception && thrown)
            exception->emplace(runtime_, context_, thrown);
        return std::nullopt;
    }
    return JSValue(runtime_, context_, result);
}
