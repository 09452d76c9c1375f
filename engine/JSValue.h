#pragma once

#include "engine/ScriptRuntime.h"

#include <QString>
#include <memory>
#include <optional>
#include <span>

// A value of a script context. It keeps its context alive and is kept from the context's
// garbage collector for as long as it exists.
class JSValue {
public:
    JSValue(ScriptRuntime* runtime, std::shared_ptr<OpaqueJSContext> context,
            const OpaqueJSValue* value);
    JSValue(const JSValue& other);
    JSValue& operator=(const JSValue& other) = delete;
    ~JSValue();

    bool isNumber() const;
    // The value as a number; none when the conversion throws.
    std::optional<double> toNumber() const;
    // The value as text; a null text when the conversion throws.
    QString toString() const;
    // Calls the value as a function with number arguments; none, with the thrown value in
    // exception when one is given, when it is not a function or the call throws.
    std::optional<JSValue> callWithArguments(std::span<const double> arguments,
                                             std::optional<JSValue>* exception) const;

private:
    ScriptRuntime* runtime_;
    std::shared_ptr<OpaqueJSContext> context_;
    const OpaqueJSValue* value_;
};
