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
    JSContextGroupSetExecutionTimeLimit(group, m_executionTimeLimit, nullptr, nullptr);
    m_context.reset(JSGlobalContextCreateInGroup(group, nullptr), JSGlobalContextRelease);
    // The context holds the group from here on.
    JSContextGroupRelease(group);
}

std::optional<JSValue> JSContext::evaluateScript(const QString& script,
                                                 std::optional<JSValue>* exception) {
    const JSScriptString::Owned text = JSScriptString::fromQString(script);
    JSValueRef thrown = nullptr;
    JSValueRef result = JSEvaluateScript(m_context.get(), text.get(), nullptr, nullptr, 1, &thrown);
    if (thrown || !result) {
        if (exception && thrown)
            exception->emplace(m_context, thrown);
        return std::nullopt;
    }
    return JSValue(m_context, result);
}

std::optional<JSValue> JSContext::globalNamed(const QString& name) {
    JSContextRef context = m_context.get();
    JSObjectRef global = JSContextGetGlobalObject(context);
    const JSScriptString::Owned key = JSScriptString::fromQString(name);
    if (!JSObjectHasProperty(context, global, key.get()))
        return std::nullopt;
    JSValueRef thrown = nullptr;
    JSValueRef value = JSObjectGetProperty(context, global, key.get(), &thrown);
    if (thrown || !value)
        return std::nullopt;
    return JSValue(m_context, value);
}

void JSContext::setExecutionTimeLimit(double seconds) {
    m_executionTimeLimit = seconds;
    JSContextGroupSetExecutionTimeLimit(JSContextGetGroup(m_context.get()), seconds, nullptr,
                                        nullptr);
}
