#pragma once

#include <QString>

namespace MSScriptSource {

// The source with its line feeds, carriage returns and tabs taken out, so that a declaration
// spread over several lines matches as one.
inline QString flattened(QString source) {
    source.removeIf([](QChar c) { return c == u'\n' || c == u'\r' || c == u'\t'; });
    return source;
}

} // namespace MSScriptSource
