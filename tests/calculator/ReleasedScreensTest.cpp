#include "HomeScreenFixture.h"
#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/history/DBRecordHelper.h"
#include "calculator/themes/QVSkinTypesViewController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableView.h"
#include "support/WindowKeyboard.h"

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
    tap({"Settings", "Change skin", QVSkinTypesViewController::accessibleNameForSkinType(change.to),
         "Close"});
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

const auto kSkinChanges = ::testing::Values(SkinChange{"ColourToThemedRowStored", 2, 9, false},
                                            SkinChange{"ColourToThemedNotSaved", 2, 9, true},
                                            SkinChange{"ThemedToColourRowStored", 8, 5, false},
                                            SkinChange{"ThemedToColourNotSaved", 8, 5, true});

std::string skinChangeName(const ::testing::TestParamInfo<SkinChange>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(BothScreens, RetriedHistoryWrite, kSkinChanges, skinChangeName);

// The same, seen by the person: what the retry ends with shows on the screen the skin change
// put up, whichever of the two screens that is.
class RetriedHistoryWriteSeen : public RetriedHistoryWrite {
protected:
    QWidget* shownScreen() const { return home->childVC()->view(); }

    // The rows the shown screen's list has, as their cells read; the themed screen's list comes
    // out from under its keypad first.
    QStringList listed() {
        if (const auto themed =
                std::dynamic_pointer_cast<OXLOClassicCalcViewController>(home->childVC());
            themed && !themed->isKeyboardViewMovedDown())
            tap({"History"});
        auto* table = shownScreen()->findChild<platform::TableView*>(QStringLiteral("historyList"));
        EXPECT_NE(table, nullptr);
        QStringList rows;
        for (int row = 0; table && row < table->numberOfRowsInSection(0); ++row) {
            const platform::IndexPath path{0, row};
            table->scrollToRowAtIndexPath(path, platform::TableView::ScrollPosition::None, false);
            if (const platform::TableViewCell* cell = table->cellForRowAtIndexPath(path))
                rows.append(namesOfControl(cell).join(u' '));
        }
        return rows;
    }
    // The toasts now on the shown screen.
    QStringList tips() const {
        QStringList texts;
        for (const platform::ProgressHUD* tip :
             shownScreen()->findChildren<platform::ProgressHUD*>())
            texts.append(tip->detailsLabel()->text());
        return texts;
    }
};

TEST_P(RetriedHistoryWriteSeen, ReachesTheScreenShownAfterTheSkinChange) {
    const SkinChange& change = GetParam();
    showHome(change.from);
    typeIntoWindow(window.get(), QStringLiteral("2+2\n"));
    clock->advance(1);
    HistoryLock lock;
    typeIntoWindow(window.get(), QStringLiteral("3+3\n"));
    clock->advance(1);
    const std::weak_ptr<platform::ViewController> typedOn = home->childVC();
    tap({"Settings", "Change skin", QVSkinTypesViewController::accessibleNameForSkinType(change.to),
         "Close"});
    ASSERT_TRUE(typedOn.expired()) << "the screen the line was typed on is gone";
    ASSERT_EQ(listed().filter(QStringLiteral("3+3")), QStringList{}) << "not stored yet";

    if (!change.lockOutlastsRetries)
        lock.release();
    // A toast stays 3 s: look at the screen every quarter second until the retries are over.
    QStringList seenTips;
    for (int quarter = 0; quarter < 4 * 12; ++quarter) {
        clock->advance(0.25);
        for (const QString& tip : tips())
            if (!seenTips.contains(tip))
                seenTips.append(tip);
    }
    const QString notSaved = homeScreenText(kHistoryNotSavedTip);
    if (change.lockOutlastsRetries) {
        EXPECT_EQ(seenTips, QStringList{notSaved});
        EXPECT_EQ(listed().filter(QStringLiteral("3+3")), QStringList{});
    } else {
        EXPECT_EQ(seenTips, QStringList{});
        EXPECT_EQ(listed().filter(QStringLiteral("3+3=6")).size(), 1)
            << listed().join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, RetriedHistoryWriteSeen, kSkinChanges, skinChangeName);

// The retries may also run out while the settings cover the calculator: the person is told on
// coming back to it.
class RetriedHistoryWriteUnderSettings : public RetriedHistoryWriteSeen {};

TEST_P(RetriedHistoryWriteUnderSettings, IsToldOnComingBack) {
    showHome(GetParam().from);
    typeIntoWindow(window.get(), QStringLiteral("2+2\n"));
    clock->advance(1);
    HistoryLock lock;
    typeIntoWindow(window.get(), QStringLiteral("3+3\n"));
    tap({"Settings"});
    clock->advance(15);
    tap({"Close"});
    EXPECT_EQ(tips(), QStringList{homeScreenText(kHistoryNotSavedTip)});
}

INSTANTIATE_TEST_SUITE_P(BothScreens, RetriedHistoryWriteUnderSettings,
                         ::testing::Values(SkinChange{"Colour", 2, 2, true},
                                           SkinChange{"Themed", 9, 9, true}),
                         skinChangeName);

} // namespace
