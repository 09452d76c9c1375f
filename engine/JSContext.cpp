#include "engine/JSContext.h"

#include "engine/JSScriptString.h"

// JavaScriptCore exports its execution time limit but installs no header for it; this is its
// declaration. With no callback, a script that reaches the limit is always ended.
extern "C" {
typedef bool (*JSShouldTerminateCallback)(JSContextRef context, void* data);
JS_EXPORT void JSContextGroupSetExecutionTimeLimit(JSContextGroupRef group, double limit,
                                                   JSShouldTerminateCallback callback, void* data);
}

JSContext::JSContext() {
    JSContextGroupRef group = JSContextGroupCreate();
    JSContextGroupSetExecutionTimeLimit(group, executionTimeLimit_, nullptr, nullptr);
    context_.reset(JSGlobalContextCreateInGroup(group, nullptr), JSGlobalContextRelease);
    // The context holds the group from here on.
    JSContextGroupRelease(group);
}

std::optional<JSValue> JSContext::evaluateScript(const QString& script,
                                                 std::optional<JSValue>* exception) {
    const JSScriptString::Owned text = JSScriptString::fromQString(script);
    JSValueRef thrown = nullptr;
    JSValueRef result = JSEvaluateScript(context_.get(), text.get(), nullptr, nullptr, 1, &thrown);
    if (thrown || !result) {
        if (exception && thrown)
            exception->emplace(context_, thrown);
        return std::nullopt;
    }
    return JSValue(context_, result);
}

std::optional<JSValue> JSContext::globalNamed(const QString& name) {
    JSContextRef context = context_.get();
    JSObjectRef global = JSContextGetGlobalObject(context);
    const JSScriptString::Owned key = JSScriptString::fromQString(name);
    if (!JSObjectHasProperty(context, global, key.get()))
        return std::nullopt;
    JSValueRef thrown = nullptr;
    JSValueRef value = JSObjectGetProperty(context, global, key.get(), &thrown);
    if (thrown || !value)
        return std::nullopt;
    return JSValue(context_, value);
}

void JSContext::setExecutionTimeLimit(double seconds) {
    executionTimeLimit_ = seconds;
    JSContextGroupSetExecutionTimeLimit(JSContextGetGroup(context_.get()), seconds, nullptr,
                                        nullptr);
}
