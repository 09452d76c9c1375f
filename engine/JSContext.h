#pragma once

#include "engine/JSValue.h"
#include "engine/ScriptModule.h"

#include <QString>
#include <memory>
#include <optional>

// A JavaScriptCore global context: script text is evaluated in it and its globals keep what
// scripts define. Every evaluation and call that runs longer than the execution time limit is
// ended with an exception, so a script that never ends cannot hang its caller. Without the
// script module the context runs nothing and says why in unavailableReason().
class JSContext {
public:
    static constexpr double kDefaultExecutionTimeLimit = 1.0;

    // Loads the shared script module on first use.
    JSContext();
    explicit JSContext(const ScriptModule::Loaded& module);
    JSContext(const JSContext&) = delete;
    JSContext& operator=(const JSContext&) = delete;

    bool isAvailable() const { return runtime_ != nullptr; }
    const QString& unavailableReason() const { return unavailableReason_; }

    // The script's value; none, with the thrown value in exception when one is given, when the
    // script throws or runs out of time.
    std::optional<JSValue> evaluateScript(const QString& script, std::optional<JSValue>* exception);
    // The global of that name; none when the global object has no such property or reading it
    // throws.
    std::optional<JSValue> globalNamed(const QString& name);

    // Seconds of processor time that one evaluation or call may use.
    void setExecutionTimeLimit(double seconds);

private:
    ScriptRuntime* runtime_;
    QString unavailableReason_;
    std::shared_ptr<OpaqueJSContext> context_;
};
