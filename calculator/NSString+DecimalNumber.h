#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>

// The text operations the calculator adds to strings. A category on a platform class becomes a
// namespace named after that class, so calls read as `NSString::md5ForString(text)`; methods the
// platform would send to a string instance take that string as their first argument.
namespace NSString {

// `text`, unless it is null or holds only blanks and line breaks; then `replacement`.
QString checkString(const QString& text, const QString& replacement);

// `text` on one line, as a list row shows it: each run of tabs and line breaks becomes one
// blank ("Miete\t\tStrom\n" -> "Miete Strom ").
QString singleLineString(const QString& text);

// "512B", "1.5KB", "2.0MB", "1.0GB" (steps of 1024).
QString stringWithFileSize(quint64 bytes);
// "512bps", "1.5Kbps", ... with the same steps.
QString stringWithBitRate(quint64 bitsPerSecond);
// "1024.00 bytes", "1.50 KB", ... up to "YB".
QString humanReadableStringFromBytes(quint64 bytes);

// The bytes as UTF-8, else as GB 18030; none for a null pointer or bytes neither can read.
std::optional<QString> stringWithUTF8ORGBKString(const char* bytes);

// The part after the last "." that has at least one character before it ("gz" for
// "archive.tar.gz"); none for ".profile" or a text without a dot.
std::optional<QString> extension(const QString& text);

// The first match of `pattern` in `text`: the whole match when the pattern has no group, else
// the text of group `rangeIndex` (1 by default). None when nothing matches, the pattern does not
// compile, or the group does not exist or took no part in the match.
std::optional<QString> stringWithRegex(const QString& text, const QString& pattern,
                                       int rangeIndex = 1);

// "2:03:04" -> 7384 seconds; parts that are no number count 0.
qint64 durationSeondAntiFormat(const QString& text);
// 65 -> "1:05", 3600 -> "60:00", negative -> "--:--" (minutes are not split into hours).
QString getNewTimeFromDurationSecond(qint64 seconds);
QString timeDisplayForMillisecond(qint64 milliseconds);

// The locale's short date; with the time variant also its time with seconds.
QString dateDisplayStringForDate(const QDateTime& date, const QLocale& locale = QLocale(),
                                 const QTimeZone& zone = QTimeZone::systemTimeZone());
QString dateTimeDisplayStringForDate(const QDateTime& date, const QLocale& locale = QLocale(),
                                     const QTimeZone& zone = QTimeZone::systemTimeZone());

// MD5 of the UTF-8 bytes as 32 lower-case hex digits.
QString md5ForString(const QString& text);

// 0.255 -> "25%": the float product with 100, truncated toward zero.
QString percentIntegerForFloat(float value);

// What a calculation that has no value shows and stores in place of its result.
inline const QString kResultErrorText = QStringLiteral("Error");

// The text of every result shown or stored: rounded to six decimals, then trailing zeros and a
// trailing point dropped, with no grouping and no exponent (1/3 -> "0.333333", 2.5 -> "2.5",
// 1e21 -> "1000000000000000000000", -0.0000004 -> "0"). A value that is not finite has no
// digits to show and gives the error text.
QString decimalNumberParluneWithNSNumber(double number);
QString decimalNumberWithDouble(double value);

// The number a result text holds, "." being its decimal separator. Results stored while the C
// library wrote numbers in the session's locale may hold that locale's separator instead
// ("3,75", "3٫75"); one such separator, with no point, reads as the point. None for a text that
// is no number.
std::optional<double> doubleValueOfResult(const QString& result);

} // namespace NSString
