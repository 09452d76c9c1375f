#pragma once

#include <QString>
#include <optional>
#include <span>

struct OpaqueJSContext;
struct OpaqueJSValue;

// The calls the script route makes into JavaScriptCore. The program does not link
// JavaScriptCore: the one implementation sits in a module that ScriptModule loads on the first
// use of the script route. A value handed out is valid until the next call unless protected.
class ScriptRuntime {
public:
    using Context = OpaqueJSContext*;
    using Value = const OpaqueJSValue*;

    virtual ~ScriptRuntime() = default;

    // A global context in a group of its own whose evaluations and calls end after `timeLimit`
    // seconds of processor time.
    virtual Context createContext(double timeLimit) = 0;
    virtual void releaseContext(Context context) = 0;
    virtual void setExecutionTimeLimit(Context context, double seconds) = 0;

    // The script's value; null, with the thrown value (if any) in `thrown`, when it throws.
    virtual Value evaluate(Context context, const QString& script, Value* thrown) = 0;
    // The global of that name; null when there is none or reading it throws.
    virtual Value globalNamed(Context context, const QString& name) = 0;
    // The function's result; null, with the thrown value (if any) in `thrown`, when the value is
    // not a function or the call throws.
    virtual Value call(Context context, Value function, std::span<const double> arguments,
                       Value* thrown) = 0;

    virtual void protect(Context context, Value value) = 0;
    virtual void unprotect(Context context, Value value) = 0;
    virtual bool isNumber(Context context, Value value) = 0;
    // None when the conversion throws.
    virtual std::optional<double> toNumber(Context context, Value value) = 0;
    // A null text when the conversion throws.
    virtual QString toString(Context context, Value value) = 0;
};
