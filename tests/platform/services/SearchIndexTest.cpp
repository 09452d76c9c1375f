/*
 * Stores searchable items through the shared SearchIndex and checks the JSON file it keeps in the
 * data folder. Indexing merges by identifier and writes only when something has changed, and not
 * before the first paint. A damaged file reads as empty, and the next indexing sets it aside and
 * begins a new one.
 */
#include "platform/services/SearchIndex.h"

#include "ServicesTest.h"
#include "platform/foundation/AfterFirstPaint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

using platform::SearchableItem;
using platform::SearchIndex;

TEST_F(ServicesTest, SearchItemsAreKeptInTheDataFolderOnePerIdentifier) {
    SearchableItem item{"parlune.app.keywords", "app.keywords", {"public.data", "Parlune", {}, {}}};
    item.attributeSet.contentDescription = {{"en", "Parlune"}, {"zh", "Parlune 计算器"}};
    item.attributeSet.keywords = {"计算器", "+", "電卓"};
    SearchIndex::defaultIndex().indexSearchableItems({item});
    // Same identifier, new title: the item must replace the stored one instead of joining it.
    item.attributeSet.title = "Parlune 2";
    SearchIndex::defaultIndex().indexSearchableItems({item});
    EXPECT_TRUE(QFile::exists(home.path() + "/SearchIndex/items.json"));
    EXPECT_EQ(SearchIndex::defaultIndex().items(), QList<SearchableItem>{item});

    QFile file(SearchIndex::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not json");
    file.close();
    EXPECT_TRUE(SearchIndex::defaultIndex().items().isEmpty()) << "a damaged file counts as empty";
    SearchIndex::defaultIndex().indexSearchableItems({item});
    EXPECT_EQ(SearchIndex::defaultIndex().items().size(), 1);
}

TEST_F(ServicesTest, SearchItemsAreWrittenAfterTheFirstPaintAndOnlyWhenTheyChange) {
    const SearchableItem item{
        "parlune.app.keywords", "app.keywords", {"public.data", "Parlune", {}, {}}};
    // Holds the write back until painted() is called and the hand-over delay has passed on the
    // manual clock.
    platform::AfterFirstPaint::hold();
    SearchIndex::defaultIndex().indexSearchableItems({item});
    EXPECT_FALSE(QFile::exists(SearchIndex::filePath()));
    platform::AfterFirstPaint::painted();
    advance(platform::AfterFirstPaint::kHandOverDelaySeconds);
    EXPECT_EQ(SearchIndex::defaultIndex().items(), QList<SearchableItem>{item});

    // Written by hand in another layout: the same items leave it as it is.
    QFile file(SearchIndex::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The same content in other bytes: if the index wrote the file again, its own layout would
    // return and the comparison at the end would fail.
    const QByteArray compact =
        QJsonDocument::fromJson(file.readAll()).toJson(QJsonDocument::Compact);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(compact);
    file.close();
    SearchIndex::defaultIndex().indexSearchableItems({item});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), compact);
}

TEST_F(ServicesTest, ADamagedSearchIndexIsSetAsideAndANewOneBegun) {
    const SearchableItem item{
        "parlune.app.keywords", "app.keywords", {"public.data", "Parlune", {}, {}}};
    // No JSON at all, an object where a list is expected, a list cut off midway, and binary bytes.
    // The last needs its length given, since its first byte is zero and would end the string.
    const QByteArray cases[] = {
        "not json",
        R"({"uniqueIdentifier": "parlune.app.keywords"})",
        R"([{"uniqueIdentifier": "old", "title": "Old"},)",
        QByteArray("\x00\xff\xfe[]", 5),
    };
    const QString folder = QFileInfo(SearchIndex::filePath()).path();
    for (const QByteArray& damaged : cases) {
        // Removes the folder with the ".corrupt" file of the case before, which could otherwise be
        // mistaken for this one's.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(SearchIndex::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();

        SearchIndex::defaultIndex().indexSearchableItems({item});
        EXPECT_EQ(SearchIndex::defaultIndex().items(), QList<SearchableItem>{item})
            << damaged.toStdString();
        QFile aside(SearchIndex::filePath() + ".corrupt");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << damaged.toStdString();
        // The damaged content is kept byte for byte under the new name, so nothing is lost when
        // the new index begins.
        EXPECT_EQ(aside.readAll(), damaged);
    }
}
