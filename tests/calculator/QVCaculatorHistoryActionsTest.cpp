/*
 * Drives the action sheet of the calculator's history rows: rows are written to the database, the
 * screen is loaded over them, a row is tapped and an action is chosen by its key. The outcome is
 * then read from the list, the display, the pasteboard or the stored rows. HistoryActions seeds
 * and looks things up, and Summations runs the same steps over a table of sums. Seeding comes
 * before the screen is shown, so the screen loads over finished rows. The last test fills the
 * table with one SQL statement to get a list longer than a page.
 */
#include "CalculatorScreenFixture.h"
#include "calculator/CalculatorNotifications.h"
#include "calculator/history/AddCalcNoteViewController.h"
#include "calculator/sound/QVSounds.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/ui/NavigationController.h"

#include <sqlite3.h>

namespace {

// Rows written straight into the history table before the screen loads, one second apart.
// "note:TEXT" makes a note; "LINE=RESULT" a calculation whose stored result is RESULT unless
// that is "Error".
class HistoryActions : public CalculatorScreenTest {
protected:
    // Milliseconds since the epoch. Rows are stored 1000 apart from here, so a note placed one
    // millisecond after a row still sorts before the next row.
    static constexpr qint64 kFirstTime = 1'700'000'000'000;

    // Inserts in the given order with rising times, so an index into rows is also the row's index
    // in the list, as long as the test stores nothing in between.
    std::shared_ptr<QVCaculatorViewController> screenWithRows(const QStringList& rows) {
        qint64 time = kFirstTime;
        for (const QString& text : rows) {
            ComputeHistory row;
            row.setCaculationTime(time);
            time += 1000;
            if (text.startsWith("note:")) {
                row.setIsNote(true);
                row.setCaculationFormula(text.mid(5));
            } else {
                row.setCaculationFormula(text);
                // Takes what follows the last equals sign: "12+3=15" gives "15". The formula
                // column keeps the whole text, result included.
                const QString value = text.section(u'=', -1);
                if (value != "Error")
                    row.setCalcResult(value);
            }
            // An ASSERT would not compile here because it returns without a value; a failed insert
            // is recorded and the seeding goes on.
            EXPECT_TRUE(row.insertRecord());
        }
        return showScreen();
    }

    // Keeps the sheet's order, so comparing with a list checks the order and the number of actions
    // as well as their texts.
    static QStringList titles(const std::shared_ptr<platform::AlertController>& sheet) {
        QStringList all;
        for (const platform::AlertAction& action : sheet->actions())
            all.append(action.title);
        return all;
    }
    // Looks the expected titles up by key instead of spelling them out, so the tests are not tied
    // to one language. "cancel" is the one key whose second argument differs from the key itself.
    static QStringList localized(const QStringList& keys) {
        QStringList texts;
        for (const QString& key : keys)
            texts.append(KelvorOxloLocalizeUtil::localizedStringForKey(
                key, key == "cancel" ? QStringLiteral("Cancel") : key));
        return texts;
    }
    // The clause has no filter on cleared rows, so rows in the recycle bin are returned too. The
    // delete and clean tests rely on this to tell a removed row from a binned one.
    static QList<ComputeHistory> stored() {
        return ComputeHistory::findRecordsWithClause(" ORDER BY caculationTime ");
    }

    // The note editor the screen presented, in its navigation controller.
    std::shared_ptr<AddCalcNoteViewController> editor(QVCaculatorViewController& screen) {
        // The cast gives null both when nothing is presented and when something other than a
        // navigation controller is, so callers assert on the returned editor.
        auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(
            screen.presentedViewController());
        if (!navigation)
            return nullptr;
        return std::dynamic_pointer_cast<AddCalcNoteViewController>(
            navigation->topViewController());
    }
};

// A calculation can be summed, copied as a line and given a note; a note offers Edit in place of
// those. Copy all, delete, clean and cancel are common to both.
TEST_F(HistoryActions, SheetOffersWhatFitsTheRow) {
    auto screen = screenWithRows({"2=2", "note:shop"});
    auto sheet = tapRow(*screen, 0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->alertTitle(), "2=2");
    EXPECT_EQ(sheet->preferredStyle(), platform::AlertController::Style::ActionSheet);
    EXPECT_EQ(titles(sheet),
              localized({"Insert notes&segments", "Segmented summation", "All summation",
                         "Copy this line", "Copy all", "Delete this line", "Clean", "cancel"}));
    EXPECT_EQ(sheet->actions().last().style, platform::AlertAction::Style::Cancel);
    choose(sheet, "cancel");
    EXPECT_EQ(listed(*screen), (QStringList{"2=2", "shop"}));

    sheet = tapRow(*screen, 1);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(titles(sheet),
              localized({"Edit", "Copy all", "Delete this line", "Clean", "cancel"}));
}

// One summation: the seeded rows, the index of the tapped row with notes counted, the key of the
// chosen action and the result text expected on the display.
struct SumCase {
    QStringList rows;
    int tapped;
    const char* action;
    QString shown;
};

class Summations : public HistoryActions, public ::testing::WithParamInterface<SumCase> {};

TEST_P(Summations, ShowTheSumOnAnEmptyLineAndStoreNothing) {
    const SumCase& sum = GetParam();
    auto screen = screenWithRows(sum.rows);
    // Leaves an unfinished line, so the case shows that the sum replaces what was being typed: the
    // typed line must be empty afterwards and the 9 must not enter the result.
    press(*screen, "9 +");
    choose(tapRow(*screen, sum.tapped), sum.action);
    EXPECT_EQ(result(*screen), sum.shown);
    EXPECT_EQ(line(*screen), "");
    // The sum is shown without becoming a calculation: the table keeps its seeded size and the
    // rating counter stays at zero.
    EXPECT_EQ(stored().size(), sum.rows.size());
    EXPECT_EQ(QVRateForAskManager::shareInstance().calculationCount(), 0);
    press(*screen, "+");
    EXPECT_EQ(line(*screen), sum.shown + "+") << "the next operator continues from the sum";
}

// Notes bound a segment: with 2, note, 3, 5 a tap on the first row gives 2, a tap on the last
// gives 3+5=8, and summing everything gives 10. A failed row adds nothing, even when it is the
// tapped one. A comma in a stored result is read as the decimal separator, so 4, "3,75" and "3,5"
// make 11.25, and "1,234" plus 1 makes 2.234.
INSTANTIATE_TEST_SUITE_P(
    Rows, Summations,
    ::testing::Values(SumCase{{"2=2", "3=3", "5=5"}, 1, "Segmented summation", "10"},
                      SumCase{{"2=2", "3=3", "5=5"}, 2, "All summation", "10"},
                      SumCase{{"2=2", "note:n", "3=3", "5=5"}, 0, "Segmented summation", "2"},
                      SumCase{{"2=2", "note:n", "3=3", "5=5"}, 3, "Segmented summation", "8"},
                      SumCase{{"2=2", "note:n", "3=3", "5=5"}, 2, "All summation", "10"},
                      SumCase{{"1=1", "1÷0=Error", "2=2"}, 0, "All summation", "3"},
                      SumCase{{"1=1", "1÷0=Error", "2=2"}, 1, "Segmented summation", "3"},
                      SumCase{{"0.1=0.1", "0.2=0.2"}, 0, "Segmented summation", "0.3"},
                      SumCase{{"7=7"}, 0, "Segmented summation", "7"},
                      SumCase{{"5-8=-3", "1.25=1.25"}, 0, "All summation", "-1.75"},
                      // Rows stored while results were written with the locale's separator.
                      SumCase{{"4=4", "1+2.75=3,75", "7÷2=3,5"}, 0, "All summation", "11.25"},
                      SumCase{{"1,234=1,234", "1=1"}, 1, "Segmented summation", "2.234"}));

TEST_F(HistoryActions, SumIsSpokenInTheSpeechMode) {
    QVSounds::selectSound(QVSoundTypeSpeech);
    auto screen = screenWithRows({"2=2", "3=3"});
    choose(tapRow(*screen, 0), "All summation");
    // Lets the playback run its course before the event log is searched for the spoken 2+3.
    finishPlaying();
    EXPECT_TRUE(events->lines.contains(speech("5"))) << events->lines.join('\n').toStdString();
}

// A single line is copied without a line break, while the whole list ends every row with one, the
// last included. A note is copied as its text.
TEST_F(HistoryActions, CopiesOneLineOrTheWholeList) {
    auto screen = screenWithRows({"12+3=15", "note:rent", "4x2=8"});
    choose(tapRow(*screen, 0), "Copy this line");
    EXPECT_EQ(platform::Pasteboard::general().string(), "12+3=15");
    choose(tapRow(*screen, 1), "Copy all");
    EXPECT_EQ(platform::Pasteboard::general().string(), "12+3=15\nrent\n4x2=8\n");
}

TEST_F(HistoryActions, DeletesTheRow) {
    auto screen = screenWithRows({"1=1", "note:n", "2=2"});
    choose(tapRow(*screen, 1), "Delete this line");
    EXPECT_EQ(listed(*screen), (QStringList{"1=1", "2=2"}));
    // stored() also counts binned rows, so a size of 2 shows that the row left the table and was
    // not just marked as cleared.
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(HistoryActions, CleanMovesEveryRowToTheRecycleBinUnderOneTime) {
    // The time is built in the environment's own zone, so the clear time written as local text can
    // be compared with a fixed string.
    clock->setNow(
        QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7), platform::Environment::timeZone()));
    auto screen = screenWithRows({"1=1", "note:n", "2=2"});
    choose(tapRow(*screen, 2), "Clean");
    EXPECT_TRUE(screen->historys().isEmpty());
    EXPECT_EQ(screen->historyTableView()->numberOfRowsInSection(0), 0);
    const QList<ComputeHistory> rows = stored();
    ASSERT_EQ(rows.size(), 3);
    for (const ComputeHistory& row : rows) {
        EXPECT_TRUE(row.isCleared());
        EXPECT_EQ(row.clearTime(), "2026-12-16 09:41:07");
    }

    // Rows restored from the bin come back on the notification.
    QList<ComputeHistory> restored = rows;
    for (ComputeHistory& row : restored)
        row.setIsCleared(false);
    ASSERT_TRUE(DBRecordModel::updateRecords(restored));
    // Changing the rows in the database does not refresh the list by itself; it stays empty until
    // the restore notification is posted.
    EXPECT_TRUE(screen->historys().isEmpty());
    platform::NotificationCenter::defaultCenter().post(kComputeHistoryDidRestoreNotification);
    EXPECT_EQ(listed(*screen), (QStringList{"1=1", "n", "2=2"}));
}

TEST_F(HistoryActions, InsertedNoteSortsDirectlyAfterItsRow) {
    auto screen = screenWithRows({"1=1", "2=2"});
    // Leaves 42 as the current result, which the note editor must receive, and adds a third row
    // timed by the clock that sorts after the seeded ones.
    press(*screen, "6 x 7 =");
    choose(tapRow(*screen, 0), "Insert notes&segments");
    auto note = editor(*screen);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isEdit());
    EXPECT_EQ(note->resultStr(), "42");
    EXPECT_EQ(note->mTextView()->text(), "");
    note->mTextView()->setText("groceries");
    note->onConfirmBarItemTouched();
    // The editor's dismissal runs on the manual clock, so the presented controller is checked
    // after time has moved.
    clock->advance(1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(listed(*screen), (QStringList{"1=1", "groceries", "2=2", "6x7=42"}));
    const ComputeHistory inserted = screen->historys().at(1);
    EXPECT_TRUE(inserted.isNote());
    // The note borrows the time of its row plus one millisecond for its place in the list, while
    // its date is the day it was written.
    EXPECT_EQ(inserted.caculationTime(), kFirstTime + 1);
    EXPECT_EQ(inserted.caculationDate(), clock->now().toString("yyyy-MM-dd"));

    auto* noteCell = static_cast<QVHistoryTableViewCell*>(
        screen->historyTableView()->cellForRowAtIndexPath({0, 1}));
    auto* rowCell = static_cast<QVHistoryTableViewCell*>(
        screen->historyTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(noteCell && rowCell);
    EXPECT_EQ(noteCell->formulaLabel()->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(rowCell->formulaLabel()->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// Editing writes to the existing row: its place between the neighbours is unchanged and the table
// still holds three rows, so no second note was inserted.
TEST_F(HistoryActions, EditedNoteKeepsItsPlace) {
    auto screen = screenWithRows({"1=1", "note:old", "2=2"});
    choose(tapRow(*screen, 1), "Edit");
    auto note = editor(*screen);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isEdit());
    EXPECT_EQ(note->mTextView()->text(), "old");
    note->mTextView()->setText("new");
    note->onConfirmBarItemTouched();
    clock->advance(1);
    EXPECT_EQ(listed(*screen), (QStringList{"1=1", "new", "2=2"}));
    EXPECT_EQ(stored().at(1).caculationFormula(), "new");
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(HistoryActions, EditWithoutANoteChosenChangesNothing) {
    auto screen = screenWithRows({"1=1"});
    // Calls the confirm handler directly with no row tapped before, so there is no note for the
    // text to go to.
    screen->onAddNoteConfirmTouchedForInputText("text", false);
    EXPECT_EQ(listed(*screen), QStringList{"1=1"});
}

} // namespace

namespace {

// A list longer than a page, with rows sharing their times and rows of the recycle bin
// between them, shows every listed row in its place wherever it is scrolled.
TEST_F(HistoryActions, LongListShowsEveryRowInOrder) {
    // Two and a half pages, so the list has full pages and a partly filled last one. The fixed
    // rows 130 and 70 below must lie within this count.
    constexpr int kRows = int(HistoryListPages::kPageSize) * 5 / 2;
    // The raw insert needs the table, which would otherwise not exist yet in a fresh folder.
    ASSERT_TRUE(ComputeHistory::createTableIfNeeded());
    // One statement fills the table; row by row would wait for the disk each time.
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open((platform::DataFolder::documents() + "/History/history.sqlite").toUtf8(), &db),
        SQLITE_OK);
    // n yields 0 to kRows - 1. Integer division by 3 gives rows 0, 1 and 2 one time, rows 3, 4 and
    // 5 the next, so equal times must come out in insertion order. Each fourth i also adds a
    // binned row at time i, which falls among the listed rows and must not shift them. The space
    // in "i % 4" keeps arg() from taking it for a placeholder.
    const QByteArray fill =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < %1) INSERT INTO ComputeHistory(caculationFormula, "
                       "caculationTime, isNote, isCleared) SELECT i || '=' || i, %2 + i / 3, "
                       "0, 0 FROM n UNION ALL SELECT 'binned', %2 + i, 0, 1 FROM n "
                       "WHERE i % 4 = 0")
            .arg(kRows - 1)
            .arg(kFirstTime)
            .toUtf8();
    EXPECT_EQ(sqlite3_exec(db, fill.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    auto screen = showScreen();
    platform::TableView* list = screen->historyTableView();
    ASSERT_EQ(list->numberOfRowsInSection(0), kRows);
    // Scrolls first, because a row that is not on screen may have no cell. A missing cell gives an
    // empty text, which fails the comparison with the row's own line.
    const auto shownAt = [&](int row) {
        list->scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::Middle, false);
        auto* cell = static_cast<QVHistoryTableViewCell*>(list->cellForRowAtIndexPath({0, row}));
        return cell ? cell->formulaLabel()->text() : QString();
    };
    // Jumps between the ends and the middle, so pages are reached out of order and from both
    // directions.
    for (const int row : {kRows - 1, 0, kRows / 2, kRows - 2, 1, 130, 70})
        EXPECT_EQ(shownAt(row), QStringLiteral("%1=%1").arg(row)) << row;
    EXPECT_EQ(screen->historys().size(), kRows);
    EXPECT_EQ(screen->historys().at(kRows - 1).caculationFormula(),
              QStringLiteral("%1=%1").arg(kRows - 1));
}

} // namespace
