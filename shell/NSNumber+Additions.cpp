/*
 * Converts between hexadecimal text and signed 64-bit numbers. Reading adds up digits from the
 * right and gives none on overflow; writing formats the magnitude and puts the sign in front.
 */
#include "shell/NSNumber+Additions.h"

namespace NSNumber {
namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<qint64> numberWithHex(const QString& text) {
    QStringView digits(text);
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    qint64 sum = 0;
    for (qsizetype position = 0; position < digits.size(); ++position) {
        // Walks from the last digit, so position is the power of 16: "1F" adds 15 at position 0
        // and 16 at position 1, giving 31.
        const int digit = hexDigit(digits[digits.size() - 1 - position]);
        // Skips zeros along with non-digits before the range test, so leading zeros beyond sixteen
        // places do not cause a refusal.
        if (digit <= 0)
            continue;
        // 16^position times the digit must stay below 2^63.
        if (position >= 16 || (position == 15 && digit >= 8))
            return std::nullopt;
        const qint64 term = qint64(digit) << (4 * position);
        if (__builtin_add_overflow(sum, term, &sum))
            return std::nullopt;
    }
    return sum;
}

QString hexStringValue(qint64 value) {
    // Negated as unsigned because the lowest value has no positive signed counterpart; it comes
    // out as "-8000000000000000".
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude, 16).toUpper();
    return value < 0 ? u'-' + digits : digits;
}

} // namespace NSNumber
