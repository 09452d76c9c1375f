#pragma once

#include <QStringView>

// Character classes of expression text. A character here is one composed character sequence.
namespace MSCharacterClass {

// Below U+0300 no character extends the one before it: every code unit there is a character of
// its own, except a carriage return followed by a line feed.
inline bool standsAlone(char16_t c) {
    return c < 0x300;
}

inline bool isDigitUnit(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'.';
}

inline bool isLetterUnit(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// One white-space character: a single white-space code unit, or the carriage return and line
// feed that form one character together.
inline bool isBlank(QStringView text) {
    if (text.size() == 1)
        return text.front().isSpace();
    return text.size() == 2 && text[0] == u'\r' && text[1] == u'\n';
}

} // namespace MSCharacterClass
