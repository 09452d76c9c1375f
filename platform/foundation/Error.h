#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// A failure reported by a service: where it comes from, its code and a readable description.
struct Error {
    QString domain;
    qint64 code = 0;
    QString description;

    friend bool operator==(const Error&, const Error&) = default;
};

} // namespace platform
