#pragma once

#include <QString>
#include <ostream>

// Lets GoogleTest print Qt texts readably in failure messages (lists of texts follow).
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
