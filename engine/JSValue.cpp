#include "engine/JSValue.h"

#include "engine/JSScriptString.h"

#include <QVarLengthArray>

JSValue::JSValue(std::shared_ptr<OpaqueJSContext> context, const OpaqueJSValue* value)
    : context_(std::move(context)), value_(value) {
    JSValueProtect(context_.get(), value_);
}

JSValue::JSValue(const JSValue& other) : JSValue(other.context_, other.value_) {}

JSValue& JSValue::operator=(const JSValue& other) {
    if (this != &other) {
        JSValueProtect(other.context_.get(), other.value_);
        JSValueUnprotect(context_.get(), value_);
        context_ = other.context_;
        value_ = other.value_;
    }
    return *this;
}

JSValue::~JSValue() {
    JSValueUnprotect(context_.get(), value_);
}

bool JSValue::isNumber() const {
    return JSValueIsNumber(context_.get(), value_);
}

bool JSValue::isFunction() const {
    JSContextRef context = context_.get();
    return JSValueIsObject(context, value_) &&
           JSObjectIsFunction(context, JSValueToObject(context, value_, nullptr));
}

std::optional<double> JSValue::toNumber() const {
    JSValueRef thrown = nullptr;
    const double number = JSValueToNumber(context_.get(), value_, &thrown);
    return thrown ? std::nullopt : std::optional<double>(number);
}

QString JSValue::toString() const {
    JSValueRef thrown = nullptr;
    const JSScriptString::Owned text(JSValueToStringCopy(context_.get(), value_, &thrown));
    return thrown || !text ? QString() : JSScriptString::toQString(text.get());
}

std::optional<JSValue> JSValue::callWithArguments(std::span<const double> arguments,
                                                  std::optional<JSValue>* exception) const {
    if (!isFunction())
        return std::nullopt;
    JSContextRef context = context_.get();
    QVarLengthArray<JSValueRef, 4> values;
    for (double argument : arguments)
        values.append(JSValueMakeNumber(context, argument));
    JSValueRef thrown = nullptr;
    JSValueRef result =
        JSObjectCallAsFunction(context, JSValueToObject(context, value_, nullptr), nullptr,
                               size_t(values.size()), values.data(), &thrown);
    if (thrown || !result) {
        if (exception && thrown)
            exception->emplace(context_, thrown);
        return std::nullopt;
    }
    return JSValue(context_, result);
}
