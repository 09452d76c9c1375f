#include "HomeScreenFixture.h"
#include "calculator/history/DBRecordHelper.h"

#include <sqlite3.h>

namespace {

// Another program's write transaction on the history file: the calculator's writes wait until
// it ends.
class HistoryLock {
public:
    HistoryLock() {
        const QByteArray file = DBRecordHelper::sharedHelper().databasePath().toUtf8();
        EXPECT_EQ(sqlite3_open(file.constData(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~HistoryLock() { release(); }
    HistoryLock(const HistoryLock&) = delete;
    HistoryLock& operator=(const HistoryLock&) = delete;

    void release() {
        if (!db_)
            return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

struct SkinChange {
    const char* name;
    qint64 from;
    qint64 to;
    // The lock outlasts the retries (the "not saved" tip is due), else it ends while they run
    // (the row is stored and the list would reload).
    bool lockOutlastsRetries;
};

void PrintTo(const SkinChange& change, std::ostream* out) {
    *out << change.name;
}

// A finished line kept out of the store is retried for about 10 s. Meanwhile a skin picked in
// the settings makes the home container release the screen the line was typed on; what the
// retry then tells must not reach that screen.
class RetriedHistoryWrite : public HomeScreenTest,
                            public ::testing::WithParamInterface<SkinChange> {};

TEST_P(RetriedHistoryWrite, ReachesNothingOfTheScreenASkinChangeReleased) {
    const SkinChange& change = GetParam();
    showHome(change.from);
    press("2 Plus 2 Equals");
    HistoryLock lock;
    press("3 Plus 3 Equals");
    const std::weak_ptr<platform::ViewController> typedOn = home->childVC();
    tap({"Settings", "Change skin", QStringLiteral("Skin %1").arg(change.to), "Close"});
    ASSERT_TRUE(typedOn.expired()) << "the screen the line was typed on is gone";
    ASSERT_NE(home->childVC(), nullptr);

    if (!change.lockOutlastsRetries)
        lock.release();
    clock->advance(15);
    const QStringList expected =
        change.lockOutlastsRetries ? QStringList{"2+2=4"} : QStringList{"2+2=4", "3+3=6"};
    EXPECT_EQ(stored(ComputeHistory::kOldestFirstClause, {0}), expected);

    // The new screen works on.
    lock.release();
    press("4 Plus 4 Equals");
    EXPECT_EQ(stored(ComputeHistory::kOldestFirstClause, {0}).last(), "4+4=8");
}

INSTANTIATE_TEST_SUITE_P(BothScreens, RetriedHistoryWrite,
                         ::testing::Values(SkinChange{"ColourToThemedRowStored", 2, 9, false},
                                           SkinChange{"ColourToThemedNotSaved", 2, 9, true},
                                           SkinChange{"ThemedToColourRowStored", 8, 5, false},
                                           SkinChange{"ThemedToColourNotSaved", 8, 5, true}),
                         [](const ::testing::TestParamInfo<SkinChange>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
