/*
 * Checks list helpers of three kinds: queries and filters that return a result, removals that
 * change the list in place, and archives that store a QVariantList in a file under a key. Where
 * there may be nothing to return, the result is std::nullopt rather than a default value. Some
 * tests also record which elements the callback was asked about, which fixes the order of the
 * walk.
 */
#include "shell/NSArray+Additions.h"

#include "support/QtPrinters.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

TEST(ArrayAdditions, QueriesAndFilters) {
    const QList<int> numbers = {3, 8, 5, 8};
    EXPECT_EQ(NSArray::firstObject(numbers), 3);
    EXPECT_EQ(NSArray::firstObject(QList<int>{}), std::nullopt);
    EXPECT_TRUE(NSArray::isEmpty(QList<int>{}));
    EXPECT_FALSE(NSArray::isEmpty(numbers));

    int asked = 0;
    EXPECT_TRUE(NSArray::containsObjectWithBlock(numbers, [&](const int& n) {
        ++asked;
        return n > 4;
    }));
    EXPECT_EQ(asked, 2); // stops at the first yes
    EXPECT_FALSE(NSArray::containsObjectWithBlock(numbers, [](const int& n) { return n > 9; }));

    EXPECT_EQ(NSArray::subarrayWithBlock(numbers, [](const int& n) { return n != 8; }),
              (QList<int>{3, 5}));
    // An element mapped to std::nullopt is left out: 3, 8, 5, 8 gives 6, 16, then nothing for 5,
    // then 16.
    EXPECT_EQ(NSArray::arrayGenWithBlock<QString>(numbers,
                                                  [](const int& n) -> std::optional<QString> {
                                                      if (n == 5)
                                                          return std::nullopt;
                                                      return QString::number(n * 2);
                                                  }),
              (QStringList{"6", "16", "16"}));
}

TEST(ArrayAdditions, RemovalsFromTheFront) {
    QList<int> list = {1, 2, 1, 3};
    NSMutableArray::removeFirstObject(list);
    EXPECT_EQ(list, (QList<int>{2, 1, 3}));
    // Removing from an empty list has to be harmless.
    QList<int> empty;
    NSMutableArray::removeFirstObject(empty);
    EXPECT_TRUE(empty.isEmpty());

    // Every copy of an accepted value goes at its first match; the walk then goes on in place.
    QList<int> values = {4, 7, 4, 2, 7, 9};
    // Accepting the first 4 removes both 4s, so the second is never asked about. Then 7 stays, 2
    // goes, and 7 and 9 stay.
    QList<int> asked;
    NSMutableArray::removeObjectsWithCondition(values, [&](const int& n) {
        asked << n;
        return n % 2 == 0;
    });
    EXPECT_EQ(values, (QList<int>{7, 7, 9}));
    EXPECT_EQ(asked, (QList<int>{4, 7, 2, 7, 9}));
}

TEST(ArrayAdditions, ArchivesRoundTripUnderTheirKey) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.archive");
    // One value of each kind, with lists and maps nested. The byte array needs its explicit length
    // because its first byte is zero.
    const QVariantList list = {
        42,
        2.5,
        QString("text"),
        QByteArray("\x00\x01", 2),
        true,
        QDateTime(QDate(2024, 2, 29), QTime(12, 0), QTimeZone::utc()),
        QVariantList{1, QString("nested")},
        QVariantMap{{"k", 1}},
    };
    ASSERT_TRUE(NSArray::writeToFile(list, path, "rows"));
    EXPECT_EQ(NSMutableArray::arrayWithContentsOfFile(path, "rows"), list);
    // A wrong key and a missing file both read as none, so a caller cannot tell them apart.
    EXPECT_EQ(NSMutableArray::arrayWithContentsOfFile(path, "other"), std::nullopt);
    EXPECT_EQ(NSMutableArray::arrayWithContentsOfFile(dir.filePath("missing"), "rows"),
              std::nullopt);
    // Writing does not create missing folders; it reports failure.
    EXPECT_FALSE(NSArray::writeToFile(list, dir.filePath("no/such/folder/list"), "rows"));

    // A damaged archive, including one that claims a huge list, reads as none.
    for (const QByteArray& damage :
         {QByteArray("not an archive"), QByteArray("\xa1\x64rows\x9b", 8),
          QByteArray::fromHex("a16472 6f7773 9bffffffffffffff")}) {
        // Opening for writing alone truncates the file, so nothing of the good archive remains
        // behind the damaged bytes.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damage);
        file.close();
        EXPECT_EQ(NSMutableArray::arrayWithContentsOfFile(path, "rows"), std::nullopt)
            << damage.toHex().toStdString();
    }
}

} // namespace
