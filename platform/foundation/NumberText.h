#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

// The one form numbers take as text in this program, whatever locale the process runs in:
// "." as the decimal separator, no grouping, and the digits C prints and reads in the C locale.
// Every conversion between numbers and their text goes through here, because the C library
// and the locale-aware parts of Qt follow the locale the session sets.
class NumberText {
public:
    // As C's "%.Nf" with N = `decimals`: 2.5 with 2 gives "2.50"; exact binary ties round to
    // even (1/128 with 6 gives "0.007812"). Infinities and NaN give "inf", "-inf" and "nan".
    static QString fixed(double value, int decimals);
    // As C's "%.Ng" with N = `digits` significant digits: 0.1 with 17 gives
    // "0.10000000000000001".
    static QString general(double value, int digits);
    // The fewest digits that read back as the same float: 0.6f gives "0.6".
    static QString shortest(float value);

    // A number written in plain decimals ("-1234.5", "0.00012", "12.") with its first `digits`
    // significant digits, the last rounded half up, trailing zeros dropped, and its power of
    // ten: "-1.23e3", "1.2e-4", "1e80"; zero gives "0". Exact on texts of any length, as no
    // double is involved. None for a text that is no such number.
    static std::optional<QString> withExponent(QStringView decimal, qsizetype digits);

    // What a number beyond the range of a double reads as: no number, or what C reads
    // (infinity when it is too large, zero when it is too small, each with its sign).
    enum class OutOfRange { NoNumber, AsC };

    // The number the whole text spells, blanks around it allowed: "2.5", "-3", "+4", "5.",
    // ".5", "1e-3", "inf", "nan". None for anything else, "2,5" and "1,234" included.
    static std::optional<double> toDouble(QStringView text,
                                          OutOfRange outOfRange = OutOfRange::NoNumber);
};

} // namespace platform
