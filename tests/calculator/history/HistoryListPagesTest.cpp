/*
 * Checks the paged history list against a table filled straight through SQL, so the expected order
 * comes from the row numbers and not from the store's own writing. The tests read the list by
 * index and as a whole, in both orders, then change the store behind it. Each test starts with
 * reload(), which fixes the set of rows that count() and at() answer for until the next reload()
 * or an accepted add().
 */
#include "calculator/history/HistoryListPages.h"

#include "HistoryStoreFixture.h"

namespace {

// Two and a half pages, so the last page is only partly filled.
constexpr int kRows = int(HistoryListPages::kPageSize) * 5 / 2;

// A list longer than two pages: row i reads "i=i", three rows share each time, and every
// fourth one has a row of the recycle bin beside it.
class HistoryListPagesTest : public HistoryStoreTest {
protected:
    void SetUp() override {
        HistoryStoreTest::SetUp();
        ASSERT_TRUE(ComputeHistory::createTableIfNeeded());
        // The table has to exist before this insert. Times come from i / 3, so rows 0, 1 and 2 all
        // get 1000 and row 3 gets 1001: the time alone can't settle the order within a group of
        // three. The 'binned' rows have isCleared 1 and must not be counted.
        RawDatabase(databaseFile())
            .exec(QStringLiteral(
                      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                      "%1) INSERT INTO ComputeHistory(caculationFormula, caculationTime, isNote, "
                      "isCleared) SELECT i || '=' || i, 1000 + i / 3, 0, 0 FROM n UNION ALL "
                      "SELECT 'binned', 1000 + i, 0, 1 FROM n WHERE i % 4 = 0")
                      .arg(kRows - 1));
    }

    static QString row(int i) { return QStringLiteral("%1=%1").arg(i); }
};

TEST_F(HistoryListPagesTest, EveryRowInItsPlaceWhereverTheListIsRead) {
    for (const auto order :
         {HistoryListPages::Order::OldestFirst, HistoryListPages::Order::NewestFirst}) {
        const bool newest = order == HistoryListPages::Order::NewestFirst;
        SCOPED_TRACE(newest ? "newest first" : "oldest first");
        HistoryListPages pages(order);
        pages.reload();
        ASSERT_EQ(pages.count(), kRows);
        const auto expected = [newest](int index) {
            return row(newest ? kRows - 1 - index : index);
        };
        // The indexes jump about, starting at the far end, so no read can lean on the one before
        // it having loaded its neighbours.
        for (const int index : {kRows - 1, 0, kRows / 2, kRows - 2, 1, 130, 70, 199, 49}) {
            const ComputeHistory* record = pages.at(index);
            ASSERT_NE(record, nullptr) << index;
            EXPECT_EQ(record->caculationFormula(), expected(index)) << index;
        }
        EXPECT_EQ(pages.at(-1), nullptr);
        EXPECT_EQ(pages.at(kRows), nullptr);
        const QList<ComputeHistory> rows = HistoryListPages::rows(pages.shown());
        ASSERT_EQ(rows.size(), kRows);
        EXPECT_EQ(rows.first().caculationFormula(), expected(0));
        EXPECT_EQ(rows.last().caculationFormula(), expected(kRows - 1));
    }
}

TEST_F(HistoryListPagesTest, ReloadCountsAgainAndForgetsWhatWasRead) {
    HistoryListPages pages(HistoryListPages::Order::NewestFirst);
    pages.reload();
    const QList<ComputeHistory> rows = HistoryListPages::rows(pages.shown());
    ASSERT_EQ(rows.size(), kRows);
    // Newest first puts row kRows - 1 at the front; with it deleted, row kRows - 2 must take index
    // 0 after the reload.
    ASSERT_TRUE(ComputeHistory::deleteRecords(QList<ComputeHistory>{rows.first()}));
    pages.reload();
    EXPECT_EQ(pages.count(), kRows - 1);
    EXPECT_EQ(pages.at(0)->caculationFormula(), row(kRows - 2));
}

// Another program stores and deletes rows after the snapshot: the rows read keep their places,
// the rows stored elsewhere stay out until the next reload, and rows this program stores join
// it only at its newest end.
TEST_F(HistoryListPagesTest, TheSnapshotKeepsItsRowsWhileTheStoreChanges) {
    HistoryListPages pages(HistoryListPages::Order::NewestFirst);
    pages.reload();
    // Both ends are read before the store changes, so the later at(0) can still answer for a row
    // that is deleted by then.
    ASSERT_EQ(pages.at(0)->caculationFormula(), row(kRows - 1));
    ASSERT_EQ(pages.at(kRows - 1)->caculationFormula(), row(0));

    RawDatabase other(databaseFile());
    other.exec("INSERT INTO ComputeHistory(caculationFormula, caculationTime, isCleared) "
               "VALUES ('elsewhere', 5000, 0)");
    other.exec(QStringLiteral("DELETE FROM ComputeHistory WHERE caculationFormula IN ('%1', '%2')")
                   .arg(row(kRows - 1), row(kRows / 2)));
    // The store now holds kRows - 1 rows outside the bin (two deleted, one added), yet the count
    // stays. The full read below leaves out the two deleted rows and gives kRows - 2.
    EXPECT_EQ(pages.count(), kRows);
    EXPECT_EQ(pages.at(0)->caculationFormula(), row(kRows - 1)) << "as drawn";
    EXPECT_EQ(pages.at(kRows - 1)->caculationFormula(), row(0));
    const QStringList shown = formulas(HistoryListPages::rows(pages.shown()));
    EXPECT_EQ(shown.size(), kRows - 2);
    EXPECT_FALSE(shown.contains("elsewhere"));
    EXPECT_FALSE(shown.contains(row(kRows / 2)));

    ComputeHistory older = calculation("older", 1000);
    ASSERT_TRUE(older.insertRecord());
    EXPECT_FALSE(pages.add(older.key())) << "a row among the others needs a reload";
    ComputeHistory newer = calculation("newer", 6000);
    ASSERT_TRUE(newer.insertRecord());
    EXPECT_FALSE(pages.add(newer.key())) << "it would bring in the row stored elsewhere";

    // The reload takes in everything stored so far: kRows - 2 survivors plus "elsewhere", "older"
    // and "newer" make kRows + 1. By time, "newer" (6000) comes before "elsewhere" (5000), hence
    // index 1. Nothing foreign is left above the list now, so "newest" can be added without a
    // reload.
    pages.reload();
    EXPECT_EQ(pages.count(), kRows + 1);
    EXPECT_EQ(pages.at(1)->caculationFormula(), "elsewhere");
    ComputeHistory newest = calculation("newest", 7000);
    ASSERT_TRUE(newest.insertRecord());
    ASSERT_TRUE(pages.add(newest.key()));
    EXPECT_EQ(pages.count(), kRows + 2);
    EXPECT_EQ(pages.at(0)->caculationFormula(), "newest");
    EXPECT_EQ(pages.at(1)->caculationFormula(), "newer");
    EXPECT_EQ(formulas(HistoryListPages::rows(pages.shown())).first(), "newest");
}

} // namespace
