/*
 * Stateless helpers that turn sizes, durations, dates and numbers into display text, and read some
 * of that text back. The local functions carry the shared work: scaling by 1024, strict decoding,
 * and integer reading and arithmetic that stop at the 64-bit limits instead of overflowing. Input
 * that can't be decoded or matched gives none, while out-of-range numbers are clamped or shown as
 * a fixed text. Results and durations can go both ways, with decimalNumberWithDouble and
 * durationSeondAntiFormat each having a counterpart.
 */
#include "calculator/NSString+DecimalNumber.h"

#include "platform/foundation/NumberText.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace NSString {
namespace {

// Values under 1024 keep their exact whole number, larger ones get one decimal: 1023 gives "1023B"
// and 1536 gives "1.5KB". G is the largest prefix, so 2048 G stays in G.
QString scaledBy1024(quint64 n, const char* unit) {
    constexpr double kilo = 1024.0, mega = kilo * 1024.0, giga = mega * 1024.0;
    const double value = double(n);
    if (value < kilo)
        return QString::number(n) + QLatin1String(unit);
    const auto scaled = [unit](double amount, char prefix) {
        return platform::NumberText::fixed(amount, 1) + QLatin1Char(prefix) + QLatin1String(unit);
    };
    if (value < mega)
        return scaled(value / kilo, 'K');
    if (value < giga)
        return scaled(value / mega, 'M');
    return scaled(value / giga, 'G');
}

std::optional<QString> decoded(QStringDecoder&& decoder, const QByteArray& bytes) {
    // The decoder converts lazily, when its result is assigned to a QString, so the error check
    // has to come after this line. An encoding name that Qt does not support makes the decoder
    // invalid.
    QString text = decoder(bytes);
    if (!decoder.isValid() || decoder.hasError())
        return std::nullopt;
    return text;
}

// The leading whole number of a text, as a string's integer value reads it: blanks, an optional
// sign, then digits; anything else ends it. Out-of-range values stop at the nearest limit.
qint64 leadingInteger(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == u'-';
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    qint64 value = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        // Negative numbers are built downwards, "-12" as 0, -1, -12, because the smallest qint64
        // has no positive counterpart. A text without leading digits gives 0, and "12abc" gives
        // 12.
        const int digit = t[i].unicode() - '0';
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, negative ? -digit : digit, &value))
            return negative ? std::numeric_limits<qint64>::min()
                            : std::numeric_limits<qint64>::max();
    }
    return value;
}

qint64 saturatedAdd(qint64 a, qint64 b) {
    qint64 sum;
    // A sum overflows only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return sum;
}

qint64 saturatedMul(qint64 a, qint64 b) {
    qint64 product;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min()
                                  : std::numeric_limits<qint64>::max();
    return product;
}

// The locale's short time with seconds added after the minutes ("h:mm AP" -> "h:mm:ss AP").
QString timeWithSecondsFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (format.contains(u's'))
        return format;
    // Lower-case m stands for minutes in Qt formats; upper-case M is the month.
    const qsizetype minutes = format.lastIndexOf(u'm');
    if (minutes < 0)
        return format;
    // Steps back to the first m to find the separator in front of the minutes, which the seconds
    // then reuse: "HH.mm" becomes "HH.mm.ss". A letter, a space or nothing in front gives a colon.
    qsizetype start = minutes;
    while (start > 0 && format[start - 1] == u'm')
        --start;
    const QChar before = start > 0 ? format[start - 1] : QChar(u':');
    const QChar separator = before.isLetter() || before.isSpace() ? QChar(u':') : before;
    return format.insert(minutes + 1, QString(separator) + QStringLiteral("ss"));
}

} // namespace

QString checkString(const QString& text, const QString& replacement) {
    // Text of blanks alone counts as empty; other text is returned with its outer blanks kept.
    return text.trimmed().isEmpty() ? replacement : text;
}

QString singleLineString(const QString& text) {
    // A whole run of breaks becomes one space, so "a\r\n\tb" gives "a b". Ordinary spaces are not
    // in the set and stay as they are.
    static const QRegularExpression breaks(
        QStringLiteral("[\\t\\n\\r\\v\\f\\x{85}\\x{2028}\\x{2029}]+"));
    return QString(text).replace(breaks, QStringLiteral(" "));
}

QString stringWithFileSize(quint64 bytes) {
    return scaledBy1024(bytes, "B");
}

// Bit rates are divided by 1024 too: 128000 shows as "125.0Kbps".
QString stringWithBitRate(quint64 bitsPerSecond) {
    return scaledBy1024(bitsPerSecond, "bps");
}

QString humanReadableStringFromBytes(quint64 bytes) {
    static const char* const units[] = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    float x = float(bytes);
    int index = 0;
    // Both tests are strict, so exactly 1024 stays "1024.00 bytes" while 1536 becomes "1.50 KB".
    // The index limit keeps the lookup inside the nine units.
    if (bytes > 1024) {
        do {
            x /= 1024;
            ++index;
        } while (x > 1024 && index < 8);
    }
    // At least 0.00, so never narrower than four characters.
    return platform::NumberText::fixed(x, 2) + u' ' + QLatin1String(units[index]);
}

std::optional<QString> stringWithUTF8ORGBKString(const char* bytes) {
    if (!bytes)
        return std::nullopt;
    const QByteArray data(bytes);
    // UTF-8 goes first because it is strict: GBK text rarely passes as UTF-8, whereas UTF-8 bytes
    // often decode as GB18030 into wrong characters. The Stateless flag makes a sequence cut off
    // at the end an error instead of being held for a next call.
    if (auto text =
            decoded(QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless), data))
        return text;
    return decoded(QStringDecoder("GB18030", QStringDecoder::Flag::Stateless), data);
}

std::optional<QString> extension(const QString& text) {
    // The first part is greedy and runs to the last possible dot, so for "a.tar.gz" the group
    // holds "gz". A text with nothing before or after its dot does not match.
    return stringWithRegex(text, QStringLiteral(".+\\.(.+)"));
}

std::optional<QString> stringWithRegex(const QString& text, const QString& pattern,
                                       int rangeIndex) {
    const QRegularExpression expression(pattern);
    if (!expression.isValid())
        return std::nullopt;
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // A pattern without groups returns the whole match, whatever rangeIndex is.
    if (expression.captureCount() < 1)
        return match.captured(0);
    // Index 0 is the whole match. A group that took no part has start -1 and gives none, unlike
    // one that matched an empty text.
    if (rangeIndex < 0 || rangeIndex > expression.captureCount() ||
        match.capturedStart(rangeIndex) < 0)
        return std::nullopt;
    return match.captured(rangeIndex);
}

qint64 durationSeondAntiFormat(const QString& text) {
    const QStringList parts = text.split(u':');
    qint64 seconds = 0, weight = 1;
    // Runs from the last part to the first, the weight growing by 60 each time: "1:02:03" is 3 + 2
    // * 60 + 1 * 3600 = 3723. An empty part counts as 0.
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        seconds = saturatedAdd(seconds, saturatedMul(leadingInteger(parts[i]), weight));
        weight = saturatedMul(weight, 60);
    }
    return seconds;
}

QString getNewTimeFromDurationSecond(qint64 seconds) {
    if (seconds < 0)
        return QStringLiteral("--:--");
    if (seconds < 60)
        return QStringLiteral("0:%1").arg(seconds, 2, 10, QChar(u'0'));
    // Minutes are not split into hours: 3725 seconds read "62:05".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
}

QString timeDisplayForMillisecond(qint64 milliseconds) {
    // The division cuts towards zero: 59999 shows "0:59", and -500 becomes 0 and shows "0:00"
    // rather than dashes.
    return getNewTimeFromDurationSecond(milliseconds / 1000);
}

QString dateDisplayStringForDate(const QDateTime& date, const QLocale& locale,
                                 const QTimeZone& zone) {
    // The zone is applied before the date is taken, since the same instant can fall on different
    // days: 23:30 UTC is already tomorrow at UTC+1.
    return locale.toString(date.toTimeZone(zone).date(), QLocale::ShortFormat);
}

QString dateTimeDisplayStringForDate(const QDateTime& date, const QLocale& locale,
                                     const QTimeZone& zone) {
    QString format = locale.dateTimeFormat(QLocale::ShortFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    // Swapping the time inside the locale's own format keeps its order and punctuation. If the
    // short time does not occur there as written, date and time are joined with a space.
    if (format.contains(shortTime))
        format.replace(shortTime, timeWithSecondsFormat(locale));
    else
        format = locale.dateFormat(QLocale::ShortFormat) + u' ' + timeWithSecondsFormat(locale);
    return locale.toString(date.toTimeZone(zone), format);
}

QString md5ForString(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString percentIntegerForFloat(float value) {
    const float product = value * 100.0f;
    // Out-of-range products have no integer value; they show the nearest one instead.
    qint32 whole = 0;
    // As a float the largest qint32 rounds up to 2147483648, so equality must be caught here as
    // well; converting that value would be undefined. NaN fails both comparisons and the last
    // test, leaving 0.
    if (product >= float(std::numeric_limits<qint32>::max()))
        whole = std::numeric_limits<qint32>::max();
    else if (product <= float(std::numeric_limits<qint32>::min()))
        whole = std::numeric_limits<qint32>::min();
    else if (!std::isnan(product))
        whole = qint32(product);
    return QString::number(whole) + u'%';
}

QString decimalNumberParluneWithNSNumber(double number) {
    return decimalNumberWithDouble(number);
}

QString decimalNumberWithDouble(double value) {
    if (!std::isfinite(value))
        return kResultErrorText;
    QString text = platform::NumberText::fixed(value, 6);
    // Six fixed decimals guarantee a point, which stops this loop before the whole part: 100 goes
    // from "100.000000" to "100." and then to "100".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // A negative value that rounds to zero reads as plain zero.
    return text == u"-0" ? QStringLiteral("0") : text;
}

std::optional<double> doubleValueOfResult(const QString& result) {
    // The comma and the Arabic decimal separator are the separators of the C library's locales
    // other than the point.
    const auto isLocalSeparator = [](QChar c) { return c == u',' || c == u'\u066B'; };
    QString text = result;
    // A single separator is read as the decimal one, so "12,5" becomes "12.5" and "1,234" becomes
    // "1.234". Text with a point, or with two or more separators, is passed on unchanged.
    if (!text.contains(u'.') && std::count_if(text.cbegin(), text.cend(), isLocalSeparator) == 1)
        text[std::find_if(text.cbegin(), text.cend(), isLocalSeparator) - text.cbegin()] = u'.';
    return platform::NumberText::toDouble(text);
}

} // namespace NSString
