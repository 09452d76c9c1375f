/*
 * Checks the conversion between dates and text that ends in a time zone name. Reading applies the
 * named zone to the local time or yields std::nullopt, while writing converts to GMT first. The
 * last check reads written text back.
 */
#include "shell/NSDate+Additions.h"

#include "support/QtPrinters.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

TEST(DateAdditions, ReadsDateTimeAndZone) {
    // Paris is one hour ahead of UTC in winter and two in summer, so 12:30 becomes 11:30 in March
    // and 10:30 in July.
    const auto paris = NSDate::dateWithZoneDateString("2024-03-01 12:30:00 Europe/Paris");
    ASSERT_TRUE(paris);
    EXPECT_EQ(paris->toUTC(), QDateTime(QDate(2024, 3, 1), QTime(11, 30), QTimeZone::utc()));
    const auto summer = NSDate::dateWithZoneDateString("2024-07-01 12:30:00 Europe/Paris");
    ASSERT_TRUE(summer);
    EXPECT_EQ(summer->toUTC().time(), QTime(10, 30));

    for (const char* text : {"2024-03-01 12:30:00", "2024-03-01 12:30:00 UTC extra",
                             "2024-03-01  12:30:00 UTC", "2024-03-01 12:30:00 Nowhere/City",
                             "2024-13-01 12:30:00 UTC", "01.03.2024 12:30:00 UTC", ""})
        EXPECT_EQ(NSDate::dateWithZoneDateString(text), std::nullopt) << text;
}

TEST(DateAdditions, WritesGmtAndReadsMillisecondStamps) {
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
    EXPECT_EQ(NSDate::GMTdateString(epoch), "1970-01-01 00:00:00 Etc/GMT");
    const QDateTime tokyo(QDate(2024, 3, 1), QTime(9, 0, 7), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(NSDate::GMTdateString(tokyo), "2024-03-01 00:00:07 Etc/GMT");
    EXPECT_EQ(NSDate::GMTdateString(QDateTime()), std::nullopt);

    // Milliseconds are cut towards zero, not rounded down: -1500 gives -1, not -2.
    const struct {
        qint64 milliseconds;
        qint64 seconds;
    } stamps[] = {{1500, 1}, {-1500, -1}, {999, 0}, {-999, 0}, {1700000000123, 1700000000}};
    for (const auto& s : stamps)
        EXPECT_EQ(NSDate::dateWithMSTimestamp(s.milliseconds).toSecsSinceEpoch(), s.seconds)
            << s.milliseconds;
    // QDateTime compares instants, so the GMT result equals the Tokyo original.
    EXPECT_EQ(NSDate::dateWithZoneDateString(*NSDate::GMTdateString(tokyo)), tokyo);
}

} // namespace
