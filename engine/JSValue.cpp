#include "engine/JSValue.h"

#include "engine/JSScriptString.h"

#include <QVarLengthArray>

JSValue::JSValue(std::shared_ptr<OpaqueJSContext> context, const OpaqueJSValue* value)
    : m_context(std::move(context)), m_value(value) {
    JSValueProtect(m_context.get(), m_value);
}

JSValue::JSValue(const JSValue& other) : JSValue(other.m_context, other.m_value) {}

JSValue& JSValue::operator=(const JSValue& other) {
    if (this != &other) {
        JSValueProtect(other.m_context.get(), other.m_value);
        JSValueUnprotect(m_context.get(), m_value);
        m_context = other.m_context;
        m_value = other.m_value;
    }
    return *this;
}

JSValue::~JSValue() {
    JSValueUnprotect(m_context.get(), m_value);
}

bool JSValue::isNumber() const {
    return JSValueIsNumber(m_context.get(), m_value);
}

bool JSValue::isFunction() const {
    JSContextRef context = m_context.get();
    return JSValueIsObject(context, m_value) &&
           JSObjectIsFunction(context, JSValueToObject(context, m_value, nullptr));
}

std::optional<double> JSValue::toNumber() const {
    JSValueRef thrown = nullptr;
    const double number = JSValueToNumber(m_context.get(), m_value, &thrown);
    return thrown ? std::nullopt : std::optional<double>(number);
}

QString JSValue::toString() const {
    JSValueRef thrown = nullptr;
    const JSScriptString::Owned text(JSValueToStringCopy(m_context.get(), m_value, &thrown));
    return thrown || !text ? QString() : JSScriptString::toQString(text.get());
}

std::optional<JSValue> JSValue::callWithArguments(std::span<const double> arguments,
                                                  std::optional<JSValue>* exception) const {
    if (!isFunction())
        return std::nullopt;
    JSContextRef context = m_context.get();
    QVarLengthArray<JSValueRef, 4> values;
    for (double argument : arguments)
        values.append(JSValueMakeNumber(context, argument));
    JSValueRef thrown = nullptr;
    JSValueRef result =
        JSObjectCallAsFunction(context, JSValueToObject(context, m_value, nullptr), nullptr,
                               size_t(values.size()), values.data(), &thrown);
    if (thrown || !result) {
        if (exception && thrown)
            exception->emplace(m_context, thrown);
        return std::nullopt;
    }
    return JSValue(m_context, result);
}
