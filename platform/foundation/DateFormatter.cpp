/*
 * Writes and reads dates by letter patterns such as yyyy-MM-dd, and lays them out in ICU's
 * ready-made styles. `string` and `date` both cut the pattern into tokens first: `string` renders
 * the fields in the formatter's locale and zone, while `date` translates the tokens into a Qt
 * format and lets QLocale parse the text. The setters fall back on the environment for an unknown
 * locale or zone. localizedString uses neither the pattern nor the formatter's settings: its
 * locale and zone come from Environment.
 */
#include "platform/foundation/DateFormatter.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"

#include <QList>

#include <unicode/udat.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

Q_LOGGING_CATEGORY(lcDates, "parlune.dates")

// One piece of a pattern: a field (a letter repeated `count` times) or literal text.
struct Token {
    // A null letter marks the token as literal text.
    QChar letter;
    int count = 0;
    QString literal;
};

// ASCII letters only, so a character such as 年 needs no quotes to stand for itself.
bool isPatternLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QList<Token> tokenize(const QString& pattern) {
    QList<Token> tokens;
    // Neighbouring literals are joined into one token. Kept apart, quotedForQt would turn them
    // into 'a''b', where Qt reads the doubled quote as a quote character.
    const auto addLiteral = [&tokens](const QString& text) {
        if (tokens.isEmpty() || !tokens.last().letter.isNull())
            tokens.append(Token{});
        tokens.last().literal += text;
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // A doubled quote outside quoted text is one literal quote, not an empty quoted part.
            if (pattern.mid(i, 2) == u"''") {
                addLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            // Inside quotes a doubled quote stands for one quote and a single one ends the text,
            // so h 'o''clock' gives the field h and the literal " o'clock". Text that is never
            // closed runs to the end of the pattern.
            QString text;
            for (++i; i < pattern.size(); ++i) {
                if (pattern[i] != u'\'') {
                    text += pattern[i];
                } else if (pattern.mid(i, 2) == u"''") {
                    text += u'\'';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            addLiteral(text);
        } else if (isPatternLetter(c)) {
            // A run of the same letter is one field: yyyyMM gives y with count 4, then M with
            // count 2.
            qsizetype end = i;
            while (end < pattern.size() && pattern[end] == c)
                ++end;
            tokens.append(Token{c, int(end - i), {}});
            i = end;
        } else {
            addLiteral(QString(c));
            ++i;
        }
    }
    return tokens;
}

QLocale localeFor(const QString& identifier) {
    const LocaleComponents c = Environment::components(identifier);
    if (c.language.isEmpty())
        return QLocale::c();
    QLocale locale(QLocale::codeToLanguage(c.language),
                   c.script.isEmpty() ? QLocale::AnyScript : QLocale::codeToScript(c.script),
                   c.country.isEmpty() ? QLocale::AnyTerritory
                                       : QLocale::codeToTerritory(c.country));
    // Without this the year 2024 would come out as "2,024" in English.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString padded(const QLocale& locale, qint64 value, int width) {
    // The sign is left out of the width: -5 at width 2 gives "-05". A digit may take two QChars in
    // some scripts, so the length is compared in multiples of the zero digit's size.
    QString digits = locale.toString(std::abs(value));
    const QString zero = locale.zeroDigit();
    while (digits.size() < width * zero.size())
        digits.prepend(zero);
    return value < 0 ? locale.negativeSign() + digits : digits;
}

QString offsetText(int seconds, bool colon) {
    // The sign is taken from the seconds, because half an hour west has 0 whole hours and would
    // lose it. For -12600 s the 210 minutes give "-03:30", or "-0330" without the colon.
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2%3%4")
        .arg(QChar(seconds < 0 ? u'-' : u'+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(colon ? QStringLiteral(":") : QString())
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString formatField(const Token& t, const QDateTime& dt, const QLocale& locale,
                    const QTimeZone& zone) {
    const QDate date = dt.date();
    const QTime time = dt.time();
    const int n = t.count;
    // Up to three letters take the short name, four the long one and five or more the narrow one.
    // The names come as callables so that only the chosen one is looked up.
    const auto name = [n](auto shortName, auto longName, auto narrowName) {
        return n <= 3 ? shortName() : n == 4 ? longName() : narrowName();
    };
    switch (t.letter.unicode()) {
    case 'y':
        // Two letters keep the last two digits, 2024 as "24"; any other count is a minimum width
        // and never cuts the year.
        return n == 2 ? padded(locale, std::abs(date.year()) % 100, 2)
                      : padded(locale, date.year(), n);
    case 'M':
    case 'L': {
        // L is the form for a month standing alone, which differs from the form within a date in
        // languages such as Russian.
        const bool alone = t.letter == u'L';
        const int m = date.month();
        if (n <= 2)
            return padded(locale, m, n);
        const auto month = [&](QLocale::FormatType type) {
            return alone ? locale.standaloneMonthName(m, type) : locale.monthName(m, type);
        };
        return name([&] { return month(QLocale::ShortFormat); },
                    [&] { return month(QLocale::LongFormat); },
                    [&] { return month(QLocale::NarrowFormat); });
    }
    case 'd':
        return padded(locale, date.day(), n);
    case 'D':
        return padded(locale, date.dayOfYear(), n);
    case 'E': {
        const int day = date.dayOfWeek();
        return name([&] { return locale.dayName(day, QLocale::ShortFormat); },
                    [&] { return locale.dayName(day, QLocale::LongFormat); },
                    [&] { return locale.dayName(day, QLocale::NarrowFormat); });
    }
    case 'a':
        return time.hour() < 12 ? locale.amText() : locale.pmText();
    case 'h':
        // Hours run 12, 1 to 11, so midnight and noon both show 12.
        return padded(locale, time.hour() % 12 == 0 ? 12 : time.hour() % 12, n);
    case 'H':
        return padded(locale, time.hour(), n);
    case 'k':
        // Hours run from 1 to 24, with midnight as 24.
        return padded(locale, time.hour() == 0 ? 24 : time.hour(), n);
    case 'K':
        // Hours run from 0 to 11, with midnight and noon as 0.
        return padded(locale, time.hour() % 12, n);
    case 'm':
        return padded(locale, time.minute(), n);
    case 's':
        return padded(locale, time.second(), n);
    case 'S': {
        // Fractions are cut, not rounded: 12.345 s with SS is "34".
        const QString digits = QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
        // Filling the milliseconds to three digits first keeps their place value: 45 ms is "045",
        // SS cuts it to "04", and `padded` restores the zero that the number loses. More than
        // three letters add zeros on the right, so SSSS gives "0450".
        return padded(locale, digits.leftJustified(n, u'0', true).toLongLong(), n);
    }
    case 'z':
        return n <= 3 ? zone.abbreviation(dt) : zone.displayName(dt, QTimeZone::LongName, locale);
    case 'Z': {
        // The offset is the one in force at this date, so daylight saving time counts. For 19800
        // s, Z to ZZZ give "+0530", ZZZZ gives "GMT+05:30" and longer runs "+05:30"; at zero they
        // give "+0000", "GMT" and "Z".
        const int offset = zone.offsetFromUtc(dt);
        if (n <= 3)
            return offsetText(offset, false);
        if (n == 4)
            return offset == 0 ? QStringLiteral("GMT")
                               : QStringLiteral("GMT") + offsetText(offset, true);
        return offset == 0 ? QStringLiteral("Z") : offsetText(offset, true);
    }
    default:
        qCWarning(lcDates) << "unsupported date field" << QString(n, t.letter);
        // The field drops out and the rest of the date is still written.
        return {};
    }
}

// The Qt parsing format of a field, empty when Qt cannot read it.
QString parseFormat(const Token& t) {
    const int n = t.count;
    switch (t.letter.unicode()) {
    case 'y':
        return n == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case 'M':
    case 'L':
        // Qt has no narrow month format, so MMMMM is read as a full month name.
        return QString(std::min(n, 4), u'M');
    case 'd':
        return QString(std::min(n, 2), u'd');
    case 'E':
        return n <= 3 ? QStringLiteral("ddd") : QStringLiteral("dddd");
    case 'a':
        return QStringLiteral("AP");
    case 'h':
    case 'H':
    case 'm':
    case 's':
        return QString(std::min(n, 2), t.letter);
    case 'S':
        return QStringLiteral("z");
    // Fields such as D, k, K, z and Z can be written but not read back; the empty answer makes
    // `date` give up.
    default:
        return {};
    }
}

QString quotedForQt(const QString& text) {
    // Quoting keeps letters in literal text from being read as fields, and inner quotes are
    // doubled: o'clock becomes 'o''clock'.
    QString out = text;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

} // namespace

DateFormatter::DateFormatter() {
    setLocaleIdentifier(Environment::localeIdentifier());
    setTimeZone(Environment::timeZone());
}

DateFormatter::DateFormatter(const QString& pattern) : DateFormatter() {
    pattern_ = pattern;
}

void DateFormatter::setLocaleIdentifier(const QString& identifier) {
    // The identifier and the QLocale built from it are set together, so they always describe the
    // same locale.
    if (Environment::components(identifier).language.isEmpty()) {
        qCWarning(lcDates) << "unknown locale" << identifier << "- using the environment's";
        localeIdentifier_ = Environment::localeIdentifier();
    } else {
        localeIdentifier_ = identifier;
    }
    locale_ = localeFor(localeIdentifier_);
}

void DateFormatter::setTimeZone(const QTimeZone& zone) {
    if (!zone.isValid())
        qCWarning(lcDates) << "unknown time zone - using the environment's";
    zone_ = zone.isValid() ? zone : Environment::timeZone();
}

QString DateFormatter::string(const QDateTime& date) const {
    if (!date.isValid())
        return {};
    // Converted once, so the date and time fields all belong to the same moment in zone_.
    const QDateTime inZone = date.toTimeZone(zone_);
    QString out;
    for (const Token& t : tokenize(pattern_))
        out += t.letter.isNull() ? t.literal : formatField(t, inZone, locale_, zone_);
    return out;
}

QDateTime DateFormatter::date(const QString& text) const {
    QString format;
    for (const Token& t : tokenize(pattern_)) {
        if (t.letter.isNull()) {
            format += quotedForQt(t.literal);
            continue;
        }
        const QString field = parseFormat(t);
        // One field that Qt cannot read fails the whole text, as skipping it would put the rest
        // out of step.
        if (field.isEmpty()) {
            qCWarning(lcDates) << "cannot read dates with the field" << QString(t.count, t.letter);
            return {};
        }
        format += field;
    }
    const QDateTime local = locale_.toDateTime(text, format);
    if (!local.isValid())
        return {};
    // The parsed value carries the system's zone. Its date and time are taken over as written
    // rather than converted, so a text saying 15:00 means 15:00 in zone_.
    return QDateTime(local.date(), local.time(), zone_);
}

QString DateFormatter::localizedString(const QDateTime& date, Style dateStyle, Style timeStyle) {
    // With both styles off there is nothing to lay out.
    if (!date.isValid() || (dateStyle == Style::None && timeStyle == Style::None))
        return {};
    const auto icuStyle = [](Style style) {
        switch (style) {
        case Style::None:
            return UDAT_NONE;
        case Style::Short:
            return UDAT_SHORT;
        case Style::Medium:
            return UDAT_MEDIUM;
        case Style::Long:
            return UDAT_LONG;
        case Style::Full:
            return UDAT_FULL;
        }
        return UDAT_NONE;
    };
    // ICU spells locales with underscores only ("zh_Hans_CN").
    const QByteArray locale = Environment::localeIdentifier().replace(u'-', u'_').toUtf8();
    const QString zone = QString::fromUtf8(Environment::timeZone().id());
    // Note that udat_open takes the time style before the date style.
    UErrorCode status = U_ZERO_ERROR;
    // ICU's UChar and QChar are both UTF-16 code units, so texts pass between them as they are.
    const std::unique_ptr<UDateFormat, void (*)(UDateFormat*)> format(
        udat_open(icuStyle(timeStyle), icuStyle(dateStyle), locale.constData(),
                  reinterpret_cast<const UChar*>(zone.utf16()), int32_t(zone.size()), nullptr, 0,
                  &status),
        udat_close);
    if (U_FAILURE(status)) {
        qCWarning(lcDates) << "no date layout for" << locale << u_errorName(status);
        return {};
    }
    // A first guess at the length; a longer text gets a second attempt with the exact size.
    QString text(64, Qt::Uninitialized);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // ICU functions return at once when handed a failed status, so the overflow of the first
        // attempt has to be cleared.
        status = U_ZERO_ERROR;
        const int32_t length = udat_format(format.get(), UDate(date.toMSecsSinceEpoch()),
                                           reinterpret_cast<UChar*>(text.data()),
                                           int32_t(text.size()), nullptr, &status);
        // On overflow ICU still answers the full length needed.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            text.resize(length);
            continue;
        }
        if (U_FAILURE(status))
            break;
        // A text that exactly fills the buffer has no room for a terminator. ICU reports that as a
        // warning, which U_FAILURE does not count, and the length makes the terminator
        // unnecessary.
        text.resize(length);
        return text;
    }
    qCWarning(lcDates) << "date not formatted:" << u_errorName(status);
    return {};
}

} // namespace platform
