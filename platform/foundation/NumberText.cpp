#include "platform/foundation/NumberText.h"

#include <QByteArray>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

namespace platform {
namespace {

// Room for a double in the fixed or general form besides its decimals: sign, 309 whole
// digits, point, and an exponent.
constexpr int kLongestWithoutDecimals = std::numeric_limits<double>::max_exponent10 + 16;

QString printed(double value, std::chars_format format, int precision) {
    QVarLengthArray<char, 512> text(kLongestWithoutDecimals + std::max(precision, 6));
    const auto [end, error] = std::to_chars(text.begin(), text.end(), value, format, precision);
    Q_ASSERT(error == std::errc());
    return QString::fromLatin1(text.data(), end - text.begin());
}

// What C reads for a number beyond the range of a double: infinity when it is too large, zero
// when it is too small, each with the number's sign. Where its first significant digit stands
// from the point, moved by its exponent, tells which.
double beyondRange(std::string_view number) {
    const bool negative = number.starts_with('-');
    const std::size_t mark = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, mark);
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return negative ? -0.0 : 0.0;
    long long exponent = 0;
    if (mark != std::string_view::npos) {
        std::string_view power = number.substr(mark + 1);
        if (power.starts_with('+'))
            power.remove_prefix(1);
        // An exponent too long for its own type is as far out as can be.
        constexpr long long far = std::numeric_limits<long long>::max() / 4;
        if (std::from_chars(power.data(), power.data() + power.size(), exponent).ec != std::errc())
            exponent = power.starts_with('-') ? -far : far;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const long long place =
        first < point ? (long long)(point - first) : -(long long)(first - point - 1);
    const double magnitude = place + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

} // namespace

QString NumberText::fixed(double value, int decimals) {
    return printed(value, std::chars_format::fixed, decimals);
}

QString NumberText::general(double value, int digits) {
    return printed(value, std::chars_format::general, digits);
}

QString NumberText::shortest(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, end - text);
}

std::optional<QString> NumberText::withExponent(QStringView decimal, qsizetype digits) {
    const bool negative = decimal.startsWith(u'-');
    if (negative)
        decimal = decimal.mid(1);
    // The digits without the point, and how many of them stand before it.
    QString all;
    qsizetype whole = -1;
    for (const QChar character : decimal) {
        if (character == u'.' && whole < 0)
            whole = all.size();
        else if (character >= u'0' && character <= u'9')
            all.append(character);
        else
            return std::nullopt;
    }
    if (all.isEmpty())
        return std::nullopt;
    if (whole < 0)
        whole = all.size();
    const auto nonZero =
        std::find_if(all.cbegin(), all.cend(), [](QChar digit) { return digit != u'0'; });
    if (nonZero == all.cend())
        return QStringLiteral("0");
    const qsizetype first = nonZero - all.cbegin();
    qsizetype exponent = whole - first - 1;
    QString kept = all.mid(first, std::max<qsizetype>(1, digits));
    if (first + kept.size() < all.size() && all[first + kept.size()] >= u'5') {
        qsizetype at = kept.size() - 1;
        while (at >= 0 && kept[at] == u'9')
            kept[at--] = u'0';
        if (at >= 0) {
            kept[at] = QChar(kept[at].unicode() + 1);
        } else {
            kept.prepend(u'1');
            kept.chop(1);
            ++exponent;
        }
    }
    while (kept.size() > 1 && kept.endsWith(u'0'))
        kept.chop(1);
    QString text = negative ? QStringLiteral("-") : QString();
    text += kept.front();
    if (kept.size() > 1)
        text += u'.' + kept.mid(1);
    return text + u'e' + QString::number(exponent);
}

std::optional<double> NumberText::toDouble(QStringView text, OutOfRange outOfRange) {
    const QByteArray bytes = text.trimmed().toLatin1();
    std::string_view number(bytes.constData(), std::size_t(bytes.size()));
    // C takes a plus sign before the number; std::from_chars does not.
    if (number.starts_with('+') && !number.substr(1).starts_with('-'))
        number.remove_prefix(1);
    double value = 0;
    const char* const last = number.data() + number.size();
    const auto [end, error] = std::from_chars(number.data(), last, value);
    if (end != last)
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        return outOfRange == OutOfRange::AsC ? std::optional<double>(beyondRange(number))
                                             : std::nullopt;
    return error == std::errc() ? std::optional<double>(value) : std::nullopt;
}

} // namespace platform
