/*
 * Edits notes through the note alert on a history list longer than its window and checks that the
 * note is stored while the list keeps its scroll position and its cells. The fixture stores the
 * rows before it shows the screen, then makes the window active so that focus and typing work.
 * Each case picks a row, opens its alert, types a note and confirms it in one of four ways.
 * Records outlive a case, so a later case on the same row starts from the note an earlier one
 * left.
 */
#include "calculator/HomeScreenFixture.h"
#include "calculator/NSString+DecimalNumber.h"
#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/OXLOHistoryTableViewCell.h"
#include "support/QtPrinters.h"
#include "support/WindowKeyboard.h"

#include <QCoreApplication>
#include <QTest>

namespace {

constexpr int kRows = 14;

// The themed screen's list, longer than it can show, in a window that has the keyboard: the
// note button a person clicks takes the focus, and the note alert gives it back as it goes,
// before its OK reloads the list around it.
class NoteAlertOnAFullList : public HomeScreenTest {
protected:
    void SetUp() override {
        HomeScreenTest::SetUp();
        for (int i = 0; i < kRows; ++i) {
            ComputeHistory row;
            // Runs from 10+1=11 for i = 0 to 23+1=24 for i = 13. No formula occurs twice, which
            // lets noteOf find a record by its formula.
            row.setCaculationFormula(QStringLiteral("%1+1=%2").arg(i + 10).arg(i + 11));
            row.setCaculationDate(QStringLiteral("2024-05-01"));
            row.setCaculationTime(1000 * (i + 1));
            row.setCalcResult(QString::number(i + 11));
            // One row already has a note over two lines.
            if (i == kRows - 1)
                row.setNoteStr(QStringLiteral("rent\nelectricity"));
            ASSERT_TRUE(row.insertRecord());
        }
        showHome(8);
        tap({"History"});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // A plain pointer that owns nothing: the home container keeps the screen alive.
        screen = dynamic_cast<OXLOClassicCalcViewController*>(home->childVC().get());
        ASSERT_NE(screen, nullptr);
    }

    platform::TableView* list() const { return screen->historyTableView(); }
    // The row's cell, the last one whose note button shows for the bottom row.
    OXLOHistoryTableViewCell* row(bool bottom) const {
        // A cell at the lower edge can be in view while its note button is cut off, and such a
        // button could not be clicked. The highest row number with a visible button wins; with
        // none the result is row 0.
        int shown = 0;
        for (platform::TableViewCell* cell : list()->visibleCells())
            if (!cell->visibleRegion().isEmpty() && !static_cast<OXLOHistoryTableViewCell*>(cell)
                                                         ->editNoteButton()
                                                         ->visibleRegion()
                                                         .isEmpty())
                shown = std::max(shown, list()->indexPathForCell(cell)->row);
        return static_cast<OXLOHistoryTableViewCell*>(
            list()->cellForRowAtIndexPath({0, bottom ? shown : 0}));
    }
    // Every row cell on the list shows the record of its row, and none is left over.
    void expectRowsAsStored(const char* when) const {
        const QList<platform::TableViewCell*> shown = list()->visibleCells();
        // Searches the child widgets and not just visibleCells, because a cell the list has lost
        // track of would be missing there though it still shows.
        for (auto* cell : list()->findChildren<OXLOHistoryTableViewCell*>()) {
            if (!cell->isVisible())
                continue;
            ASSERT_TRUE(shown.contains(cell)) << when << ": a cell the list lost";
            const int at = list()->indexPathForCell(cell)->row;
            EXPECT_EQ(cell->geometry(), list()->rectForRowAtIndexPath({0, at})) << when;
            EXPECT_EQ(cell->formulaLabel()->text(),
                      screen->historys().value(at).caculationFormula())
                << when;
            EXPECT_EQ(cell->noteLabel()->text(),
                      NSString::singleLineString(screen->historys().value(at).noteStr()))
                << when;
        }
    }
    // Reads the stored records and not the screen, so it proves that the note was saved. A formula
    // without a record gives an empty string, just as a record without a note does.
    static QString noteOf(const QString& formula) {
        for (const ComputeHistory& record :
             ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0}))
            if (record.caculationFormula() == formula)
                return record.noteStr();
        return {};
    }

    OXLOClassicCalcViewController* screen = nullptr;
};

TEST_F(NoteAlertOnAFullList, OkSavesTheNoteAndTheListStaysAsItWas) {
    enum class Ok { Click, Enter, ClickTwice, EnterTwice };
    const struct {
        const char* name;
        bool bottom;
        Ok ok;
    } cases[] = {
        {"top row, OK clicked", false, Ok::Click},
        {"top row, Enter", false, Ok::Enter},
        {"bottom row, OK clicked", true, Ok::Click},
        {"bottom row, Enter", true, Ok::Enter},
        {"top row, OK clicked twice at once", false, Ok::ClickTwice},
        {"bottom row, Enter twice at once", true, Ok::EnterTwice},
    };
    const QString longNote =
        QStringLiteral("paid by card at the station, keep the receipt ").repeated(4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the top of the list, whatever the case before did to its
        // position.
        list()->scrollToRowAtIndexPath({0, 0}, platform::TableView::ScrollPosition::Top, false);
        OXLOHistoryTableViewCell* cell = row(c.bottom);
        ASSERT_NE(cell, nullptr);
        // The formula is read before the alert opens, since saving reloads the list and the cell
        // may then show another record or be gone.
        const QString formula = cell->formulaLabel()->text();
        const QString before = noteOf(formula);
        const int offset = list()->contentOffset().y();
        click(cell->editNoteButton());
        type(longNote);
        QWidget* ok = controlNamed(top()->view(), homeScreenText("OK"));
        ASSERT_NE(ok, nullptr);
        switch (c.ok) {
        case Ok::Click:
            click(ok);
            break;
        case Ok::Enter:
            typeIntoWindow(window.get(), "\n");
            break;
        // Both taps follow each other with no turn of the clock in between, so the second one
        // meets an alert that has just been confirmed.
        case Ok::ClickTwice:
            platform::SyntheticTouch::tap(ok);
            platform::SyntheticTouch::tap(ok);
            break;
        case Ok::EnterTwice:
            typeIntoWindow(window.get(), "\n\n");
            break;
        }
        clock->advance(1);
        QCoreApplication::processEvents();
        // A second Enter presses the note button the focus went back to.
        if (top() != home)
            typeIntoWindow(window.get(), "\x1b");
        // Gives an alert closed by Escape the time to go before the home screen is expected on top
        // again.
        clock->advance(1);
        ASSERT_EQ(top(), home);
        // The typed text goes behind the note that was there, and exactly once: a second click or
        // Enter must not add it again.
        EXPECT_EQ(noteOf(formula), before + longNote);
        EXPECT_EQ(list()->contentOffset().y(), offset) << "the list stays where it was";
        expectRowsAsStored(c.name);
    }
}

} // namespace
