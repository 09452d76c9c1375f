#pragma once

#include <JavaScriptCore/JavaScript.h>
#include <QString>
#include <memory>

// Texts handed to and read from JavaScriptCore, within the script module.
namespace JSScriptString {

struct Release {
    void operator()(OpaqueJSString* string) const { JSStringRelease(string); }
};
using Owned = std::unique_ptr<OpaqueJSString, Release>;

// JSChar and QChar are both UTF-16 code units, so the texts are handed over as they are.
inline Owned fromQString(const QString& text) {
    return Owned(JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(text.utf16()),
                                              size_t(text.size())));
}

inline QString toQString(JSStringRef string) {
    return QString(reinterpret_cast<const QChar*>(JSStringGetCharactersPtr(string)),
                   qsizetype(JSStringGetLength(string)));
}

} // namespace JSScriptString
