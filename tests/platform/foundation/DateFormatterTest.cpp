/*
 * Checks a date formatter driven by ICU-style patterns, in both directions: writing a moment as
 * text and reading text back in the formatter's zone. Fixed moments and explicit locales and zones
 * keep the results independent of the machine. Problems are never thrown: bad text gives an
 * invalid date, and unsupported fields or settings are logged and worked around. The localized
 * styles take locale and zone from the shared environment, so tests that change it reset it at the
 * end.
 */
#include "platform/foundation/DateFormatter.h"

#include "platform/foundation/Environment.h"

#include "LogCapture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using platform::DateFormatter;

namespace {

const QDateTime kEpoch = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
// 2024-03-09 14:05:07.345 UTC, a Saturday.
const QDateTime kMoment(QDate(2024, 3, 9), QTime(14, 5, 7, 345), QTimeZone::utc());

// The defaults pin locale and zone, so a test that names only a pattern still gets the same text
// everywhere.
DateFormatter formatter(const QString& pattern, const QString& locale = "en_US",
                        const QByteArray& zone = "UTC") {
    DateFormatter f(pattern);
    f.setLocaleIdentifier(locale);
    f.setTimeZone(QTimeZone(zone));
    return f;
}

TEST(DateFormatter, FormatsIcuPatterns) {
    // Fractions are cut, not rounded, and padded on the right: .345 gives 3, 34, 345 and 3450 for
    // one to four S. In Tokyo the moment is 23:05, which K and h count as 11 and k and H as 23. D
    // is the day of the year: 31 + 29 + 9 = 69 in a leap year. Text in single quotes is literal,
    // and a doubled quote stands for one.
    const struct {
        const char* pattern;
        const char* locale;
        const char* zone;
        QString expected;
    } rows[] = {
        {"yyyy-MM-dd HH:mm:ss", "en_US", "Etc/GMT", "2024-03-09 14:05:07"},
        {"yyyy-MM-dd HH:mm:ss", "en_US", "Asia/Shanghai", "2024-03-09 22:05:07"},
        {"yyyy-MM-dd HH:mm:ss", "en_US", "America/New_York", "2024-03-09 09:05:07"},
        {"HH:mm:ss.SS", "en_US", "UTC", "14:05:07.34"},
        {"s.S|s.SSS|s.SSSS", "en_US", "UTC", "7.3|7.345|7.3450"},
        {"EEE, d MMM yy h:mm a", "en_US", "UTC", "Sat, 9 Mar 24 2:05 PM"},
        {"EEEE d MMMM y", "en_US", "UTC", "Saturday 9 March 2024"},
        {"d MMMM yyyy", "fr_FR", "UTC", QString::fromUtf8("9 mars 2024")},
        {"K k H h", "en_US", "Asia/Tokyo", "11 23 23 11"},
        {"D", "en_US", "UTC", "69"},
        {"Z|ZZZZ|ZZZZZ", "en_US", "Asia/Kolkata", "+0530|GMT+05:30|+05:30"},
        {"Z|ZZZZ|ZZZZZ", "en_US", "UTC", "+0000|GMT|Z"},
        {"yyyy'T'HH 'o''clock' ''", "en_US", "UTC", "2024T14 o'clock '"},
        {"yyyy/MM/dd", "zh-Hans_CN", "Asia/Shanghai", "2024/03/09"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(formatter(row.pattern, row.locale, row.zone).string(kMoment), row.expected)
            << row.pattern << " " << row.zone;
    EXPECT_EQ(formatter("yyyy-MM-dd HH:mm:ss").string(kEpoch), "1970-01-01 00:00:00");
    // An invalid moment gives an empty text even though the pattern is fine.
    EXPECT_EQ(formatter("yyyy").string(QDateTime()), "");
}

TEST(DateFormatter, ParsesInItsTimeZone) {
    const DateFormatter tokyo = formatter("yyyy-MM-dd HH:mm:ss", "en_US", "Asia/Tokyo");
    const QDateTime parsed = tokyo.date("2021-03-04 05:06:07");
    ASSERT_TRUE(parsed.isValid());
    // Tokyo is nine hours ahead of UTC, so 05:06:07 on 4 March is 20:06:07 the day before.
    EXPECT_EQ(parsed.toUTC(), QDateTime(QDate(2021, 3, 3), QTime(20, 6, 7), QTimeZone::utc()));

    EXPECT_EQ(formatter("yyyy-MM-dd").date("2024-03-09"),
              QDateTime(QDate(2024, 3, 9), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(formatter("EEE, d MMM yyyy h:mm a").date("Sat, 9 Mar 2024 2:05 PM").toUTC(),
              QDateTime(QDate(2024, 3, 9), QTime(14, 5), QTimeZone::utc()));
    // The digits are a fraction of a second: "34" means 340 ms, not 34. The pattern has no date
    // fields, so only the time is compared.
    EXPECT_EQ(formatter("HH:mm:ss.SS").date("14:05:07.34").time(), QTime(14, 5, 7, 340));
    EXPECT_EQ(formatter("'at' HH:mm").date("at 14:05").time(), QTime(14, 5));
}

TEST(DateFormatter, TextThatDoesNotMatchGivesAnInvalidDate) {
    const DateFormatter f = formatter("yyyy-MM-dd HH:mm:ss");
    // In turn: no text, a day that does not exist, text shorter than the pattern, extra text after
    // a full match, and words. Matching must use up the whole text.
    for (const char* text :
         {"", "2021-02-30 00:00:00", "2021-03-04", "2021-03-04 05:06:07 UTC", "yesterday"})
        EXPECT_FALSE(f.date(text).isValid()) << text;
}

TEST(DateFormatter, UnsupportedFieldsAndBadSettingsAreLogged) {
    LogCapture log;
    // The unsupported era field writes nothing, but the space after it is kept.
    EXPECT_EQ(formatter("G yyyy").string(kMoment), " 2024");
    EXPECT_TRUE(log.contains("G"));
    // The zone field Z can be written, as the table above shows, but not read.
    EXPECT_FALSE(formatter("yyyy Z").date("2024 +0000").isValid());
    EXPECT_TRUE(log.contains("Z"));

    // The environment gets values unlike the helper's defaults, so the checks below show where the
    // fallback comes from. A bad locale or zone is refused and the formatter keeps the
    // environment's. Berlin is still on winter time on 9 March, so 14:05 UTC falls in hour 15.
    platform::Environment::setLocaleIdentifier("de_DE");
    platform::Environment::setTimeZone(QTimeZone("Europe/Berlin"));
    DateFormatter f("MMMM HH");
    f.setLocaleIdentifier("!!");
    f.setTimeZone(QTimeZone("No/Such_Zone"));
    EXPECT_EQ(f.localeIdentifier(), "de_DE");
    EXPECT_EQ(f.timeZone().id(), "Europe/Berlin");
    EXPECT_EQ(f.string(kMoment), QString::fromUtf8("März 15"));
    EXPECT_TRUE(log.contains("!!"));
    EXPECT_TRUE(log.contains("unknown time zone"));
    platform::Environment::reset();
}

} // namespace

TEST(DateFormatterStyles, FollowTheEnvironmentsLocaleAndZone) {
    using Style = DateFormatter::Style;
    // In mid-December New York is five hours behind UTC and Shanghai eight ahead, which turns 9:41
    // into 4:41 and 17:41.
    const QDateTime moment(QDate(2026, 12, 16), QTime(9, 41), QTimeZone::utc());
    const struct {
        const char* locale;
        const char* zone;
        Style date, time;
        QString expected;
    } rows[] = {
        // Recent locale data puts a narrow no-break space before AM.
        {"en_US", "UTC", Style::Short, Style::Short, QString::fromUtf8("12/16/26, 9:41\u202fAM")},
        {"en_US", "America/New_York", Style::Short, Style::Short,
         QString::fromUtf8("12/16/26, 4:41\u202fAM")},
        {"de_DE", "UTC", Style::Short, Style::Short, "16.12.26, 09:41"},
        {"zh-Hans_CN", "Asia/Shanghai", Style::Short, Style::Short, "2026/12/16 17:41"},
        {"en_US", "UTC", Style::Short, Style::None, "12/16/26"},
        {"de_DE", "UTC", Style::None, Style::Short, "09:41"},
        {"en_US", "UTC", Style::None, Style::None, ""},
    };
    for (const auto& row : rows) {
        // localizedString takes no locale or zone, so each row sets them in the environment before
        // the call.
        platform::Environment::setLocaleIdentifier(row.locale);
        platform::Environment::setTimeZone(QTimeZone(row.zone));
        EXPECT_EQ(DateFormatter::localizedString(moment, row.date, row.time), row.expected)
            << row.locale << " " << row.zone;
    }
    EXPECT_EQ(DateFormatter::localizedString(QDateTime(), Style::Short, Style::Short), "");
    platform::Environment::reset();
}
