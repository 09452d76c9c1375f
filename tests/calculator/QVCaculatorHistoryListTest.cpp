/*
 * Checks what the history list really draws, reading the text of the widget found at a point
 * instead of asking the model. A test seeds the history, shows the screen and moves time on with
 * the manual clock and the event queue. The cases cover the scroll after a new line, arbitrary
 * offsets in a long history and the first frame of a screen.
 */
#include "CalculatorScreenFixture.h"
#include "bench/HistorySeed.h"
#include "platform/ui/TableView.h"
#include "support/AnimationFrames.h"
#include "support/DrawnOnScreen.h"

#include <QCoreApplication>
#include <QScrollBar>

namespace {

// The colour-skin screen's history list over a history seeded with "n+(n+1)=(2n+1)" rows,
// oldest first.
class HistoryList : public CalculatorScreenTest {
protected:
    // Seeds before the screen is shown, so the list loads over the finished history, then lets it
    // come to rest.
    platform::TableView* listOver(int rows) {
        seed(rows);
        screen = showScreen();
        settle();
        return screen->historyTableView();
    }

    // The clock moves first, then the events this caused are processed, so that pending updates
    // are done when it returns.
    void settle() {
        clock->advance(1);
        QCoreApplication::processEvents();
    }

    // The line of the row drawn at a point of the list, found as a click there would find it.
    static QString lineAt(platform::TableView* list, QPoint at) {
        // childAt gives the innermost widget, such as a label inside a row, so the search climbs
        // the parents until it meets the cell. A point outside the rows gives an empty text.
        for (QWidget* hit = list->viewport()->childAt(at); hit; hit = hit->parentWidget())
            if (auto* cell = qobject_cast<QVHistoryTableViewCell*>(hit))
                return cell->formulaLabel()->text();
        return {};
    }

    // Held for the length of the test, because the tests go on using the raw list pointer taken
    // from it.
    std::shared_ptr<QVCaculatorViewController> screen;
};

TEST_F(HistoryList, AnEqualOnAFullListScrollsFrameByFrameUntilTheNewRowSitsAtTheBottom) {
    platform::TableView* list = listOver(40);
    // The list must be well over a viewport high, or there would be nothing to scroll when the new
    // row arrives.
    ASSERT_GT(list->contentHeight(), list->viewport()->height() * 2);
    AnimationFrames frames;
    press(*screen, "1 2 + 3 4 =");
    QCoreApplication::processEvents();
    ASSERT_EQ(list->numberOfRowsInSection(0), 41);
    const int start = list->contentOffset().y();
    bool moved = false;
    for (int frame = 0;
         frame * AnimationFrames::kFrameMs <= 1000 * platform::TableView::kScrollSeconds; ++frame) {
        frames.step();
        clock->advance(AnimationFrames::kFrameMs / 1000.0);
        QCoreApplication::processEvents();
        moved = moved || list->contentOffset().y() != start;
        EXPECT_EQ(pixelsDrawnOtherwise(list), 0) << "frame " << frame;
    }
    EXPECT_TRUE(moved) << "the list scrolls in steps";
    settle();
    const QRect last = list->rectForRowAtIndexPath({0, 40});
    // QRect::bottom() is the last pixel inside the row, hence the 1. The seeded rows are 0 to 39,
    // so the new one is 40.
    EXPECT_EQ(list->contentOffset().y() + list->viewport()->height(), last.bottom() + 1);
    EXPECT_EQ(lineAt(list, QPoint(list->width() / 2, list->viewport()->height() - 2)), "12+34=46");
    EXPECT_EQ(
        lineAt(list, QPoint(list->width() / 2, list->viewport()->height() - 2 - last.height())),
        "39+40=79");
    EXPECT_EQ(pixelsDrawnOtherwise(list), 0) << "at the end";
}

TEST_F(HistoryList, RowsReadFromALongHistoryShowTheirOwnLinesWhereverTheListIsScrolledTo) {
    constexpr int kRows = 10'000;
    platform::TableView* list = listOver(kRows);
    ASSERT_EQ(list->numberOfRowsInSection(0), kRows);
    const int rowHeight = list->rectForRowAtIndexPath({0, 0}).height();
    ASSERT_GT(rowHeight, 0);
    EXPECT_EQ(list->contentHeight(), kRows * rowHeight);
    const int bottom = list->verticalScrollBar()->maximum();
    EXPECT_EQ(list->contentOffset().y(), bottom) << "the list starts at its newest row";
    for (const int offset : {bottom, bottom / 2 + rowHeight / 3, 0, bottom / 3, bottom - 1}) {
        list->verticalScrollBar()->setValue(offset);
        QCoreApplication::processEvents();
        for (const int y : {1, list->viewport()->height() / 2, list->viewport()->height() - 1}) {
            // Rows are equally high, so the row under a point follows by division: with a height
            // of 40, offset 100 and y 1, 101 / 40 is row 2, which reads "2+3=5".
            const int row = (offset + y) / rowHeight;
            EXPECT_EQ(lineAt(list, QPoint(list->width() / 2, y)),
                      QStringLiteral("%1+%2=%3").arg(row).arg(row + 1).arg(2 * row + 1))
                << "offset " << offset << ", y " << y;
        }
    }
}

// A screen that comes up shows the newest rows in its first frame, not the oldest with a sweep
// through the whole history to follow.
TEST_F(HistoryList, ALongHistoryComesUpAtItsNewestRows) {
    seed(10'000);
    screen = showScreen();
    // The clock is not advanced here, so an animated scroll to the end would still be under way
    // and the offset check would fail.
    QCoreApplication::processEvents();
    platform::TableView* list = screen->historyTableView();
    EXPECT_EQ(list->contentOffset().y(), list->verticalScrollBar()->maximum());
    EXPECT_EQ(lineAt(list, QPoint(list->width() / 2, list->viewport()->height() - 2)),
              "9999+10000=19999");
}

} // namespace
