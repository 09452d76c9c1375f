#pragma once

#include <QString>
#include <optional>

// Number helpers of the shell, in a namespace named after the platform's number class.
namespace NSNumber {

// Hexadecimal text to its exact value: an optional "0x", then the digits, of either case. A
// character that is no hex digit adds nothing but still takes its place ("1g" is 16). None when
// the value does not fit in 64 bits.
std::optional<qint64> numberWithHex(const QString& text);

// Upper-case hex digits without prefix or leading zeros ("FF"; "0"; "-1A" below zero).
QString hexStringValue(qint64 value);

} // namespace NSNumber
