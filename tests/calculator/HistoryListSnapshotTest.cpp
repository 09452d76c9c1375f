#include "HomeScreenFixture.h"
#include "bench/HistorySeed.h"
#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/OXLOHistoryTableViewCell.h"
#include "calculator/history/DBRecordHelper.h"
#include "history/HistoryStoreFixture.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/ui/TableView.h"

#include <functional>

namespace {

// A second window on the same data folder, or any other program: its own connection to the
// history file, changing rows while the calculator's list still shows what it drew.
class OtherWindow {
public:
    OtherWindow() : db_(DBRecordHelper::sharedHelper().databasePath()) {}

    // A calculation made at `time` (ms since 1970).
    void store(const QString& formula, qint64 time) {
        db_.exec(QStringLiteral("INSERT INTO ComputeHistory(caculationFormula, caculationDate, "
                                "caculationTime, caculationResult, calcResult, isNote, isCleared, "
                                "clearTime, noteStr) VALUES ('%1', '2026-12-16', %2, 0, '%3', 0, "
                                "0, '', '')")
                     .arg(formula)
                     .arg(time)
                     .arg(formula.section(u'=', -1)));
    }
    // A note directly after a row, as "Insert notes&segments" makes it.
    void noteAfter(const QString& formula, const QString& note) {
        db_.exec(QStringLiteral("INSERT INTO ComputeHistory(caculationFormula, caculationDate, "
                                "caculationTime, caculationResult, calcResult, isNote, isCleared, "
                                "clearTime, noteStr) SELECT '%1', caculationDate, "
                                "caculationTime + 1, 0, '', 1, 0, '', '' FROM ComputeHistory "
                                "WHERE caculationFormula = '%2'")
                     .arg(note, formula));
    }
    void remove(const QString& formula) {
        db_.exec(QStringLiteral("DELETE FROM ComputeHistory WHERE caculationFormula = '%1'")
                     .arg(formula));
    }
    void clean(const QString& formula) {
        db_.exec(QStringLiteral("UPDATE ComputeHistory SET isCleared = 1, clearTime = "
                                "'2026-12-16 09:00:00' WHERE caculationFormula = '%1'")
                     .arg(formula));
    }
    qint64 pkOf(const QString& formula) {
        return db_
            .column(QStringLiteral("SELECT pk FROM ComputeHistory WHERE caculationFormula = '%1'")
                        .arg(formula))
            .value(0)
            .toLongLong();
    }

private:
    RawDatabase db_;
};

// The rows of the history as the store holds them: outside the recycle bin, in it, and each
// row's note.
struct Stored {
    QStringList listed;
    QStringList binned;
    QStringList notes;
};

Stored storedRows() {
    Stored rows;
    for (const ComputeHistory& row :
         ComputeHistory::findRecordsWithClause(" ORDER BY caculationTime, pk ")) {
        (row.isCleared() ? rows.binned : rows.listed).append(row.caculationFormula());
        rows.notes.append(row.noteStr());
    }
    return rows;
}

// What the person did, what the other window did between the list's drawing and the person's
// choice, and what the history holds afterwards.
struct ChangedElsewhere {
    const char* name;
    qint64 skin;
    // Lines typed a second apart.
    QStringList typed;
    std::function<void(OtherWindow&, qint64 now)> meanwhile;
    // The row acted on, by its line, and what is chosen for it: on the colour-skin screen the
    // sheet's actions; on the themed screen "Delete" from a swipe or "OK" for the note "tip".
    const char* row;
    QStringList choices;
    QStringList listed;
    QStringList binned;
    // Checks of what the screen shows after the choice, when any.
    std::function<void(const QString& result)> shown = {};
};

void PrintTo(const ChangedElsewhere& change, std::ostream* out) {
    *out << change.name;
}

// The rows of the other window's 4+4=8 stand in for any row the calculator's list never drew.
class RowActionsOnTheRowsShown : public HomeScreenTest,
                                 public ::testing::WithParamInterface<ChangedElsewhere> {
protected:
    void actOn(const QString& line, const QStringList& choices) {
        if (home->childVC() &&
            !std::dynamic_pointer_cast<OXLOClassicCalcViewController>(home->childVC())) {
            tap(QStringList{line} + choices);
            return;
        }
        auto* row =
            qobject_cast<OXLOHistoryTableViewCell*>(controlNamed(home->childVC()->view(), line));
        ASSERT_NE(row, nullptr) << "the list still shows " << line.toStdString();
        if (choices == QStringList{"Delete"}) {
            const int middle = row->height() / 2;
            swipe(row, QPoint(row->width() - 20, middle), QPoint(60, middle));
        } else {
            click(row->editNoteButton());
            type(QStringLiteral("tip"));
        }
        tap(choices);
    }
    QString shownResult() const {
        auto* label = home->childVC()->view()->findChild<QLabel*>(QStringLiteral("resultLabel"));
        return label ? label->text() : QString();
    }
};

TEST_P(RowActionsOnTheRowsShown, ActOnlyOnTheRowsTheListDrewEachFoundByItsKey) {
    const ChangedElsewhere& change = GetParam();
    showHome(change.skin);
    for (const QString& line : change.typed)
        press(line);
    if (change.skin == 8)
        tap({"History"});
    OtherWindow other;
    change.meanwhile(other, clock->now().toMSecsSinceEpoch());
    actOn(QString::fromLatin1(change.row), change.choices);
    const Stored after = storedRows();
    EXPECT_EQ(after.listed, change.listed);
    EXPECT_EQ(after.binned, change.binned);
    EXPECT_FALSE(after.notes.contains("tip")) << "no note lands on another row";
    if (change.shown)
        change.shown(shownResult());
}

const auto kChangesElsewhere = ::testing::Values(
    ChangedElsewhere{"CleanLeavesARowStoredElsewhere",
                     2,
                     {"1 Plus 1 Equals", "2 Plus 2 Equals"},
                     [](OtherWindow& other, qint64 now) { other.store("4+4=8", now + 1000); },
                     "1+1=2",
                     {"Clean"},
                     {"4+4=8"},
                     {"1+1=2", "2+2=4"}},
    ChangedElsewhere{"SumsLeaveOutARowStoredElsewhere",
                     2,
                     {"1 Plus 1 Equals", "2 Plus 2 Equals"},
                     [](OtherWindow& other, qint64 now) { other.store("4+4=8", now + 1000); },
                     "2+2=4",
                     {"All summation"},
                     {"1+1=2", "2+2=4", "4+4=8"},
                     {},
                     [](const QString& result) { EXPECT_EQ(result, "6"); }},
    ChangedElsewhere{"CopyAllLeavesOutARowStoredElsewhere",
                     2,
                     {"1 Plus 1 Equals", "2 Plus 2 Equals"},
                     [](OtherWindow& other, qint64 now) { other.store("4+4=8", now + 1000); },
                     "1+1=2",
                     {"Copy all"},
                     {"1+1=2", "2+2=4", "4+4=8"},
                     {},
                     [](const QString&) {
                         EXPECT_EQ(platform::Pasteboard::general().string(), "1+1=2\n2+2=4\n");
                     }},
    ChangedElsewhere{"DeleteAfterANoteCameAboveTheRow",
                     2,
                     {"1 Plus 1 Equals", "2 Plus 2 Equals", "3 Plus 3 Equals"},
                     [](OtherWindow& other, qint64) { other.noteAfter("1+1=2", "rent"); },
                     "2+2=4",
                     {"Delete this line"},
                     {"1+1=2", "rent", "3+3=6"},
                     {}},
    ChangedElsewhere{"DeleteAfterTheRowWasReplaced",
                     2,
                     {"1 Plus 1 Equals", "2 Plus 2 Equals"},
                     [](OtherWindow& other, qint64 now) {
                         const qint64 pk = other.pkOf("2+2=4");
                         other.remove("2+2=4");
                         other.store("4+4=8", now + 1000);
                         ASSERT_EQ(other.pkOf("4+4=8"), pk) << "SQLite gives the freed key again";
                     },
                     "2+2=4",
                     {"Delete this line"},
                     {"1+1=2", "4+4=8"},
                     {}},
    ChangedElsewhere{"ThemedSwipeDeleteAfterTheRowWasReplaced",
                     8,
                     {"1 Plus 1 Equals", "2 Plus 2 Equals"},
                     [](OtherWindow& other, qint64 now) {
                         other.remove("2+2=4");
                         other.store("4+4=8", now + 1000);
                     },
                     "2+2=4",
                     {"Delete"},
                     {"1+1=2", "4+4=8"},
                     {}},
    ChangedElsewhere{"ThemedNoteAfterTheRowWasReplaced",
                     8,
                     {"1 Plus 1 Equals", "2 Plus 2 Equals"},
                     [](OtherWindow& other, qint64 now) {
                         other.remove("2+2=4");
                         other.store("4+4=8", now + 1000);
                     },
                     "2+2=4",
                     {"OK"},
                     {"1+1=2", "4+4=8"},
                     {}},
    ChangedElsewhere{"ThemedNoteAfterTheRowWentToTheRecycleBin",
                     8,
                     {"1 Plus 1 Equals", "2 Plus 2 Equals"},
                     [](OtherWindow& other, qint64) { other.clean("2+2=4"); },
                     "2+2=4",
                     {"OK"},
                     {"1+1=2"},
                     {"2+2=4"}});

std::string changeName(const ::testing::TestParamInfo<ChangedElsewhere>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(BothScreens, RowActionsOnTheRowsShown, kChangesElsewhere, changeName);

// Lines finished on a screen over a history of 30 rows, one a minute, join its list without a
// reload: each where it sorts, the colour-skin list scrolled to show the newest at its bottom,
// the themed list showing it on top.
class StoredRowsJoinTheList : public HomeScreenTest, public ::testing::WithParamInterface<qint64> {
protected:
    static constexpr int kSeeded = 30;

    void SetUp() override {
        HomeScreenTest::SetUp();
        seed(kSeeded);
        showHome(GetParam());
        list = home->childVC()->view()->findChild<platform::TableView*>("historyList");
        ASSERT_NE(list, nullptr);
    }
    bool newestFirst() const { return GetParam() == 8; }

    // The line a row's cell shows, the list scrolled to it when asked.
    QString drawn(int row, bool scroll) const {
        if (scroll)
            list->scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::None,
                                         false);
        const platform::TableViewCell* cell = list->cellForRowAtIndexPath({0, row});
        if (const auto* colour = qobject_cast<const QVHistoryTableViewCell*>(cell))
            return colour->formulaLabel()->text();
        if (const auto* themed = qobject_cast<const OXLOHistoryTableViewCell*>(cell))
            return themed->formulaLabel()->text();
        return {};
    }
    // The list as its cells draw it, and the rows the store lists, in the list's order.
    QStringList drawnRows() const {
        QStringList rows;
        for (int row = 0; row < list->numberOfRowsInSection(0); ++row)
            rows.append(drawn(row, true));
        return rows;
    }
    QStringList storedRows() const {
        return stored(newestFirst() ? ComputeHistory::kNewestFirstClause
                                    : ComputeHistory::kOldestFirstClause,
                      {0});
    }
    // The row that shows the newest line, drawn where the person looks for it.
    void expectNewestInView(const QString& line) {
        clock->advance(1);
        QCoreApplication::processEvents();
        const int newest = newestFirst() ? 0 : list->numberOfRowsInSection(0) - 1;
        EXPECT_EQ(drawn(newest, false), line);
        const QRect row = list->rectForRowAtIndexPath({0, newest});
        if (newestFirst())
            EXPECT_EQ(list->contentOffset().y(), row.top());
        else
            EXPECT_EQ(list->contentOffset().y() + list->viewport()->height(), row.bottom() + 1);
    }

    platform::TableView* list = nullptr;
};

TEST_P(StoredRowsJoinTheList, InTheirPlacesWithTheNewestInView) {
    press("1 2 Plus 3 4 Equals");
    expectNewestInView("12+34=46");
    press("5 6 Plus 7 Equals");
    expectNewestInView("56+7=63");
    EXPECT_EQ(list->numberOfRowsInSection(0), kSeeded + 2);
    EXPECT_EQ(drawnRows(), storedRows());

    // A clock put back: the line sorts among the seeded rows.
    clock->setNow(QDateTime(QDate(2023, 1, 1), QTime(9, 10, 30)));
    press("8 Plus 1 Equals");
    EXPECT_EQ(list->numberOfRowsInSection(0), kSeeded + 3);
    const QStringList rows = drawnRows();
    EXPECT_EQ(rows, storedRows());
    EXPECT_EQ(rows.indexOf("8+1=9"), newestFirst() ? kSeeded + 3 - 12 : 11);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, StoredRowsJoinTheList, ::testing::Values(2, 8),
                         [](const ::testing::TestParamInfo<qint64>& info) {
                             return info.param == 8 ? "Themed" : "ColourSkin";
                         });

} // namespace
