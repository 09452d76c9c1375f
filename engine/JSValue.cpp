#include "engine/JSValue.h"

JSValue::JSValue(ScriptRuntime* runtime, std::shared_ptr<OpaqueJSContext> context,
                 const OpaqueJSValue* value)
    : m_runtime(runtime), m_context(std::move(context)), m_value(value) {
    m_runtime->protect(m_context.get(), m_value);
}

JSValue::JSValue(const JSValue& other) : JSValue(other.m_runtime, other.m_context, other.m_value) {}

JSValue& JSValue::operator=(const JSValue& other) {
    if (this != &other) {
        other.m_runtime->protect(other.m_context.get(), other.m_value);
        m_runtime->unprotect(m_context.get(), m_value);
        m_runtime = other.m_runtime;
        m_context = other.m_context;
        m_value = other.m_value;
    }
    return *this;
}

JSValue::~JSValue() {
    m_runtime->unprotect(m_context.get(), m_value);
}

bool JSValue::isNumber() const {
    return m_runtime->isNumber(m_context.get(), m_value);
}

bool JSValue::isFunction() const {
    return m_runtime->isFunction(m_context.get(), m_value);
}

std::optional<double> JSValue::toNumber() const {
    return m_runtime->toNumber(m_context.get(), m_value);
}

QString JSValue::toString() const {
    return m_runtime->toString(m_context.get(), m_value);
}

std::optional<JSValue> JSValue::callWithArguments(std::span<const double> arguments,
                                                  std::optional<JSValue>* exception) const {
    ScriptRuntime::Value thrown = nullptr;
    ScriptRuntime::Value result = m_runtime->call(m_context.get(), m_value, arguments, &thrown);
    if (!result) {
        if (exception && thrown)
            exception->emplace(m_runtime, m_context, thrown);
        return std::nullopt;
    }
    return JSValue(m_runtime, m_context, result);
}
