#pragma once

#include <QMetaType>
#include <QtGlobal>

// A span of UTF-16 code units in an expression text, or of indexes in a list.
struct NSRange {
    qsizetype location = 0;
    qsizetype length = 0;

    friend bool operator==(const NSRange&, const NSRange&) = default;
};

Q_DECLARE_METATYPE(NSRange)
