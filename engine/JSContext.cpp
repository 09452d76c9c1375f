#include "engine/JSContext.h"

JSContext::JSContext() : JSContext(ScriptModule::shared()) {}

JSContext::JSContext(const ScriptModule::Loaded& module)
    : m_runtime(module.runtime), m_unavailableReason(module.failure) {
    if (m_runtime) {
        ScriptRuntime* runtime = m_runtime;
        m_context.reset(runtime->createContext(m_executionTimeLimit),
                        [runtime](OpaqueJSContext* context) { runtime->releaseContext(context); });
    }
}

std::optional<JSValue> JSContext::evaluateScript(const QString& script,
                                                 std::optional<JSValue>* exception) {
    if (!m_runtime)
        return std::nullopt;
    ScriptRuntime::Value thrown = nullptr;
    ScriptRuntime::Value result = m_runtime->evaluate(m_context.get(), script, &thrown);
    if (!result) {
        if (exception && thrown)
            exception->emplace(m_runtime, m_context, thrown);
        return std::nullopt;
    }
    return JSValue(m_runtime, m_context, result);
}

std::optional<JSValue> JSContext::globalNamed(const QString& name) {
    if (!m_runtime)
        return std::nullopt;
    ScriptRuntime::Value value = m_runtime->globalNamed(m_context.get(), name);
    return value ? std::optional<JSValue>(JSValue(m_runtime, m_context, value)) : std::nullopt;
}

void JSContext::setExecutionTimeLimit(double seconds) {
    m_executionTimeLimit = seconds;
    if (m_runtime)
        m_runtime->setExecutionTimeLimit(m_context.get(), seconds);
}
