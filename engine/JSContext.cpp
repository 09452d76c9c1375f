/*
 * Runs script text through the runtime of a loaded script module and hands results out as JSValue
 * objects that share the context. Without a runtime, evaluation and lookup return none and setting
 * the limit does nothing.
 */
#include "engine/JSContext.h"

JSContext::JSContext() : JSContext(ScriptModule::shared()) {}

JSContext::JSContext(const ScriptModule::Loaded& module)
    : runtime_(module.runtime), unavailableReason_(module.failure) {
    if (runtime_) {
        ScriptRuntime* runtime = runtime_;
        // The deleter captures the runtime pointer, not this, because JSValue objects share the
        // context and may release it after this JSContext is gone.
        context_.reset(runtime->createContext(kDefaultExecutionTimeLimit),
                       [runtime](OpaqueJSContext* context) { runtime->releaseContext(context); });
    }
}

std::optional<JSValue> JSContext::evaluateScript(const QString& script,
                                                 std::optional<JSValue>* exception) {
    if (!runtime_)
        return std::nullopt;
    ScriptRuntime::Value thrown = nullptr;
    ScriptRuntime::Value result = runtime_->evaluate(context_.get(), script, &thrown);
    if (!result) {
        // A caller's exception slot is written only here, so after a success it still holds
        // whatever it held before.
        if (exception && thrown)
            exception->emplace(runtime_, context_, thrown);
        return std::nullopt;
    }
    return JSValue(runtime_, context_, result);
}

std::optional<JSValue> JSContext::globalNamed(const QString& name) {
    if (!runtime_)
        return std::nullopt;
    ScriptRuntime::Value value = runtime_->globalNamed(context_.get(), name);
    return value ? std::optional<JSValue>(JSValue(runtime_, context_, value)) : std::nullopt;
}

void JSContext::setExecutionTimeLimit(double seconds) {
    if (runtime_)
        runtime_->setExecutionTimeLimit(context_.get(), seconds);
}
