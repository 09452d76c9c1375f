/*
 * Carries out the runtime interface with JavaScriptCore's C API and exports one entry point that
 * hands the object out. Contexts come from createContext and go back through releaseContext;
 * values belong to the context they were made in. Script exceptions turn into null pointers or
 * empty optionals, and evaluate and call also pass the thrown value on. The object has no fields,
 * so what state there is lives in the contexts and their groups.
 */
#include "engine/ScriptRuntime.h"
#include "engine/script/JSScriptString.h"

#include <QVarLengthArray>

// JavaScriptCore exports its execution time limit but installs no header for it; this is its
// declaration. With no callback, a script that reaches the limit is always ended.
extern "C" {
typedef bool (*JSShouldTerminateCallback)(JSContextRef context, void* data);
JS_EXPORT void JSContextGroupSetExecutionTimeLimit(JSContextGroupRef group, double limit,
                                                   JSShouldTerminateCallback callback, void* data);
}

namespace {

class JavaScriptCoreRuntime : public ScriptRuntime {
public:
    Context createContext(double timeLimit) override {
        JSContextGroupRef group = JSContextGroupCreate();
        // The limit belongs to the group, so it is in place before the group's context exists.
        JSContextGroupSetExecutionTimeLimit(group, timeLimit, nullptr, nullptr);
        JSGlobalContextRef context = JSGlobalContextCreateInGroup(group, nullptr);
        // The context holds the group from here on.
        JSContextGroupRelease(group);
        return context;
    }

    void releaseContext(Context context) override { JSGlobalContextRelease(context); }

    void setExecutionTimeLimit(Context context, double seconds) override {
        // Applies to the whole group; createContext gives each context a group of its own, so
        // contexts made there do not share a limit.
        JSContextGroupSetExecutionTimeLimit(JSContextGetGroup(context), seconds, nullptr, nullptr);
    }

    Value evaluate(Context context, const QString& script, Value* thrown) override {
        const JSScriptString::Owned text = JSScriptString::fromQString(script);
        *thrown = nullptr;
        // The 1 is the line number the script starts at in error reports. The caller must supply a
        // slot for the thrown value, as it is written and read without a null check.
        Value result = JSEvaluateScript(context, text.get(), nullptr, nullptr, 1, thrown);
        return *thrown ? nullptr : result;
    }

    Value globalNamed(Context context, const QString& name) override {
        JSObjectRef global = JSContextGetGlobalObject(context);
        const JSScriptString::Owned key = JSScriptString::fromQString(name);
        // Reading a missing property would give the value undefined, not null, so absence has to
        // be tested first.
        if (!JSObjectHasProperty(context, global, key.get()))
            return nullptr;
        JSValueRef thrown = nullptr;
        Value value = JSObjectGetProperty(context, global, key.get(), &thrown);
        return thrown ? nullptr : value;
    }

    Value call(Context context, Value function, std::span<const double> arguments,
               Value* thrown) override {
        *thrown = nullptr;
        // Returns null with nothing thrown, which lets the caller tell a value that is no function
        // from a call that failed.
        if (!isFunction(context, function))
            return nullptr;
        // Up to four arguments stay on the stack, where JavaScriptCore's collector also finds the
        // values until the call.
        QVarLengthArray<JSValueRef, 4> values;
        for (double argument : arguments)
            values.append(JSValueMakeNumber(context, argument));
        // With a null this object the function runs with the global object as its this.
        Value result =
            JSObjectCallAsFunction(context, JSValueToObject(context, function, nullptr), nullptr,
                                   size_t(values.size()), values.data(), thrown);
        return *thrown ? nullptr : result;
    }

    void protect(Context context, Value value) override { JSValueProtect(context, value); }
    void unprotect(Context context, Value value) override { JSValueUnprotect(context, value); }

    bool isNumber(Context context, Value value) override { return JSValueIsNumber(context, value); }

    std::optional<double> toNumber(Context context, Value value) override {
        JSValueRef thrown = nullptr;
        const double number = JSValueToNumber(context, value, &thrown);
        return thrown ? std::nullopt : std::optional<double>(number);
    }

    QString toString(Context context, Value value) override {
        JSValueRef thrown = nullptr;
        // The copy belongs to the caller, and Owned releases it on every way out. It is null when
        // the conversion throws.
        const JSScriptString::Owned text(JSValueToStringCopy(context, value, &thrown));
        return thrown || !text ? QString() : JSScriptString::toQString(text.get());
    }

private:
    static bool isFunction(Context context, Value value) {
        // The object test comes first because JSValueToObject converts other values, and throws
        // for undefined and null.
        return JSValueIsObject(context, value) &&
               JSObjectIsFunction(context, JSValueToObject(context, value, nullptr));
    }
};

} // namespace

// C linkage keeps the name unmangled, so that a lookup by the plain text "parluneScriptRuntime"
// finds it.
extern "C" Q_DECL_EXPORT ScriptRuntime* parluneScriptRuntime() {
    // The object stays owned by the module; callers get a pointer they must not delete.
    static JavaScriptCoreRuntime runtime;
    return &runtime;
}
