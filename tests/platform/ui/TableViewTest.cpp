/*
 * Exercises a table view with a data source and delegate whose answers a test sets through plain
 * fields. The usual path is to fill those fields, reload, act on the list by touch, scroll or
 * edit, and then compare cells, row rectangles and recorded callbacks. Changing the fields alone
 * changes nothing on screen; the table has to be told to reload or insert. The later tests use
 * rows of unequal height and step through scrolls frame by frame, comparing positions or drawn
 * pixels. Menu tests go through the shared edit menu, so each sets the items it needs.
 */
#include "UiTest.h"

#include "platform/ui/Animation.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include "platform/ui/GradientView.h"
#include "platform/ui/View.h"
#include "support/AnimationFrames.h"
#include "support/DrawnOnScreen.h"

#include <QAbstractButton>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>
#include <functional>

using platform::EditMenu;
using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;
using platform::TableViewRowAction;

namespace {

// Accepts a single action and records it instead of copying, so a test can see that a menu choice
// reached the cell.
class CopyingCell : public TableViewCell {
public:
    CopyingCell() : TableViewCell(Style::Value1, "CellIdentifier") {}
    bool canPerformAction(const QString& action) override { return action == "copyResult:"; }
    void performAction(const QString& action) override { performed << action; }
    QStringList performed;
};

// Rows named by their place, answering every question from the tables below.
class Rows : public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    int numberOfSectionsInTableView(TableView*) override { return int(rows.size()); }
    int numberOfRowsInSection(TableView*, int section) override {
        return int(rows[section].size());
    }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& at) override {
        auto* cell = table->dequeueReusableCell("CellIdentifier");
        cell->textLabel()->setText(rows[at.section][at.row]);
        // An invalid colour, the default, leaves the cell's own background untouched. Transparent
        // is a valid colour and is applied.
        if (cellBackground.isValid())
            cell->setBackgroundColor(cellBackground);
        return cell;
    }
    QString titleForHeaderInSection(TableView*, int section) override {
        // Sections beyond the end of the list get an empty title, so a test without headers can
        // leave the list empty.
        return section < headers.size() ? headers[section] : QString();
    }
    bool canEditRowAtIndexPath(TableView*, const IndexPath&) override { return editable; }
    void commitEditingStyle(TableView*, platform::TableViewCellEditingStyle,
                            const IndexPath& at) override {
        committed.push_back(at);
    }
    double heightForRowAtIndexPath(TableView*, const IndexPath& at) override {
        // Counts from the end of each group: with tallEvery 7 and height 20, rows 6, 13 and 20 are
        // 50 high and the others 20. The answer depends on the row's place, so a row can change
        // height when an insertion moves it.
        return tallEvery > 0 && at.row % tallEvery == tallEvery - 1 ? 2.5 * height : height;
    }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& at) override {
        selected.push_back(at);
    }
    QList<TableViewRowAction> editActionsForRowAtIndexPath(TableView*, const IndexPath&) override {
        return actions;
    }
    bool shouldShowMenuForRowAtIndexPath(TableView*, const IndexPath&) override { return true; }
    bool canPerformAction(TableView*, const QString& action, const IndexPath&) override {
        return action == "copyResult:";
    }

    std::vector<QStringList> rows;
    QStringList headers;
    bool editable = false;
    double height = 44;
    // Every so many rows one is two and a half times as tall; 0: none.
    int tallEvery = 0;
    QColor cellBackground;
    QList<TableViewRowAction> actions;
    std::vector<IndexPath> committed;
    std::vector<IndexPath> selected;
};

// One section of rows named by their numbers, from 0.
QStringList numbered(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::number(i);
    return names;
}

class Tables : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The window is the Qt parent and deletes the table, hence the raw pointer.
        table = new TableView(TableView::Style::Grouped, window.get());
        table->setGeometry(window->rect());
        // The identifier must match the one Rows dequeues with. Building CopyingCell here is also
        // what makes the later cast to that type valid.
        table->registerCell("CellIdentifier", [] { return new CopyingCell; });
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->show();
    }

    // Plays an animated scroll of any list frame by frame on the manual clock, handing each
    // frame's number to `eachFrame` once it is drawn.
    void playScroll(AnimationFrames& frames, const std::function<void(int)>& eachFrame = {}) {
        // The clock moves before a frame is reported, so frame n is seen after n + 1 steps. The
        // bound is inclusive, so by the end slightly more than the full scroll time has passed and
        // the animation is over.
        for (int frame = 0; frame * AnimationFrames::kFrameMs <= 1000 * TableView::kScrollSeconds;
             ++frame) {
            frames.step();
            advance(AnimationFrames::kFrameMs / 1000.0);
            // Pending paint events are delivered first, so the callback sees the finished frame.
            QCoreApplication::processEvents();
            if (eachFrame)
                eachFrame(frame);
        }
    }

    Rows rows;
    TableView* table = nullptr;
};

} // namespace

TEST_F(Tables, SectionsHeadersAndRowsComeFromTheDataSource) {
    rows.rows = {{"Sounds", "History record", "Change skin"}, {"Rate Us"}};
    rows.headers = {"Settings", "Feedback"};
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->headerViewForSection(1)->textLabel()->text(), "Feedback");
    ASSERT_NE(table->cellForRowAtIndexPath({1, 0}), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->textLabel()->text(), "Rate Us");
    EXPECT_GT(table->rectForRowAtIndexPath({1, 0}).top(),
              table->rectForRowAtIndexPath({0, 2}).bottom() + 38)
        << "the second header lies between the sections";

    table->reloadData();
    // Three rows and one row make four cells; a second reload that kept the old ones would leave
    // eight.
    EXPECT_EQ(table->visibleCells().size(), 4) << "reloading rebuilds, it does not append";
}

TEST_F(Tables, OnlyRowsInViewHaveCellsAndScrolledAwayOnesAreReused) {
    rows.rows = {numbered(1000)};
    rows.height = 20;
    table->reloadData();
    const int shown = table->visibleCells().size();
    EXPECT_LT(shown, 60);
    // The rows take 20000 of the 20028 pixels. The last 10 lie below the final row, which is why
    // scrolling that row to the bottom does not go to the very end of the content.
    EXPECT_EQ(table->contentHeight(), 18 + 1000 * 20 + 10);

    table->scrollToRowAtIndexPath({0, 999}, TableView::ScrollPosition::Bottom, true);
    advance(TableView::kScrollSeconds);
    // QRect::bottom() is the last pixel inside the rectangle, so 1 is added to get the edge below
    // it.
    EXPECT_EQ(table->contentOffset().y(),
              table->rectForRowAtIndexPath({0, 999}).bottom() + 1 - table->viewport()->height())
        << "the last row's bottom edge meets the list's";
    ASSERT_NE(table->cellForRowAtIndexPath({0, 999}), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 999})->textLabel()->text(), "999");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    // Counts cells waiting for reuse as well, as long as they are children of the table. Crossing
    // a thousand rows may add at most two to the cells first shown.
    EXPECT_LE(table->findChildren<CopyingCell*>().size(), shown + 2);
}

TEST_F(Tables, ContentInsetAddsRoomBelowTheLastRow) {
    rows.rows = {{"a", "b"}};
    table->reloadData();
    const int before = table->contentHeight();
    table->setContentInset(QMargins(0, 0, 0, 50));
    EXPECT_EQ(table->contentHeight(), before + 50);
}

TEST_F(Tables, TapSelectsTheRowAndAnimatedDeselectFadesTheHighlight) {
    rows.rows = {{"a", "b"}};
    table->reloadData();
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 1});
    tap(cell);
    ASSERT_EQ(rows.selected.size(), 1u);
    EXPECT_EQ(rows.selected[0], (IndexPath{0, 1}));
    EXPECT_TRUE(cell->isSelected());

    // The selection is gone at once in the table and the cell, while the highlight fades with the
    // clock. Both pictures are taken at the same pixel, before and after the fade time, to tell
    // state and drawing apart.
    table->deselectRowAtIndexPath({0, 1}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    EXPECT_FALSE(cell->isSelected());
    const QColor highlighted = cell->grab().toImage().pixelColor(cell->width() / 2, 2);
    advance(TableView::kDeselectSeconds);
    const QColor settled = cell->grab().toImage().pixelColor(cell->width() / 2, 2);
    EXPECT_NE(highlighted, settled) << "the highlight stays until the fade is over";
    EXPECT_EQ(settled, QColor(Qt::white));
}

TEST_F(Tables, DraggingARowSidewaysRevealsItsActions) {
    rows.rows = {{"7x8=56", "1+1=2"}};
    std::vector<IndexPath> deleted;
    rows.actions = {
        {TableViewRowAction::Style::Normal, "Delete", Qt::red,
         [&](const TableViewRowAction&, const IndexPath& at) { deleted.push_back(at); }}};
    table->reloadData();
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 1});
    // The pointer goes 150 pixels left and just 2 down, enough to open the row. The later drag of
    // 15 pixels is too short and must close again.
    sendMouse(cell, QEvent::MouseButtonPress, QPoint(300, 20));
    sendMouse(cell, QEvent::MouseMove, QPoint(150, 22));
    sendMouse(cell, QEvent::MouseButtonRelease, QPoint(150, 22));
    EXPECT_GT(cell->revealedWidth(), 0);
    // Revealing a row by hand puts the whole table in its editing state, which setEditing(false)
    // ends while also closing the row.
    EXPECT_TRUE(table->isEditing());
    EXPECT_TRUE(rows.selected.empty()) << "a drag is not a tap";

    auto* button = cell->findChild<QAbstractButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Delete");
    button->click();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0], (IndexPath{0, 1}));
    table->setEditing(false, false);
    EXPECT_EQ(cell->revealedWidth(), 0);
    EXPECT_FALSE(table->isEditing());

    // A short drag springs back.
    sendMouse(cell, QEvent::MouseButtonPress, QPoint(300, 20));
    sendMouse(cell, QEvent::MouseMove, QPoint(285, 20));
    sendMouse(cell, QEvent::MouseButtonRelease, QPoint(285, 20));
    EXPECT_EQ(cell->revealedWidth(), 0);
}

TEST_F(Tables, EditableRowsOfferDeleteAlsoFromTheContextMenu) {
    rows.rows = {{"2026-12-16 10:00:00"}};
    rows.editable = true;
    table->reloadData();
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 0});
    EditMenu::shared().setMenuItems({{"Copy", "copyResult:"}});
    // The menu joins the shared edit items with a "Delete" that comes from the row being editable,
    // since no row actions are set. Delete stands last, and triggering it must arrive as a commit
    // for this row.
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(10, 10),
                              cell->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(cell, &context);
    ASSERT_NE(table->contextMenu(), nullptr);
    QStringList titles;
    for (QAction* action : table->contextMenu()->actions())
        if (!action->isSeparator())
            titles << action->text();
    EXPECT_EQ(titles, QStringList({"Copy", "Delete"}));
    table->contextMenu()->actions().last()->trigger();
    ASSERT_EQ(rows.committed.size(), 1u);
    EXPECT_EQ(rows.committed[0], (IndexPath{0, 0}));
}

TEST_F(Tables, LongPressShowsTheEditMenuAndTheRowPerformsIt) {
    rows.rows = {{"12+3=15"}};
    table->reloadData();
    auto* cell = static_cast<CopyingCell*>(table->cellForRowAtIndexPath({0, 0}));
    // "Use" is refused by both the cell and the delegate, so the menu must come up with "Copy"
    // alone.
    EditMenu::shared().setMenuItems({{"Copy", "copyResult:"}, {"Use", "useResult:"}});
    sendMouse(cell, QEvent::MouseButtonPress);
    // The press is held on the clock for the full long-press time. The release that follows must
    // not be taken for the end of a tap.
    advance(TableView::kLongPressSeconds);
    sendMouse(cell, QEvent::MouseButtonRelease);
    EXPECT_TRUE(rows.selected.empty()) << "a long press is not a tap";
    ASSERT_TRUE(EditMenu::shared().isMenuVisible());
    ASSERT_EQ(EditMenu::shared().menu()->actions().size(), 1);
    EditMenu::shared().menu()->actions().first()->trigger();
    EXPECT_EQ(cell->performed, QStringList({"copyResult:"}));
    // The menu is shared between tests, so it is not left open for the next one.
    EditMenu::shared().hideMenu();
}

TEST_F(Tables, ReloadingRowsAsksOnlyForThemAgain) {
    rows.rows = {{"a", "b", "c"}, {"d"}};
    table->reloadData();
    TableViewCell* untouched = table->cellForRowAtIndexPath({0, 0});
    // Both sections change in the data, but the first reload names a single row. The old "d" in
    // section 1 shows that the table did not ask about other rows, and "D" appears once that
    // section is reloaded.
    rows.rows = {{"a", "B", "c"}, {"D", "E"}};
    table->reloadRowsAtIndexPaths({{0, 1}}, TableView::RowAnimation::None);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), untouched);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), "B");
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->textLabel()->text(), "d");

    table->reloadSections({1}, TableView::RowAnimation::Fade);
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->textLabel()->text(), "D");
    ASSERT_NE(table->cellForRowAtIndexPath({1, 1}), nullptr) << "the layout follows new counts";
    // The fade is carried by a graphics effect on the cell, which must be removed when it ends and
    // leave the cell fully opaque.
    EXPECT_NE(table->cellForRowAtIndexPath({1, 0})->graphicsEffect(), nullptr) << "fading in";
    advance(platform::Animation::kDefaultDuration);
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->graphicsEffect(), nullptr);
    EXPECT_EQ(platform::Animation::alpha(table->cellForRowAtIndexPath({1, 0})), 1);
}

TEST_F(Tables, InsertedRowsPushTheRowsBelowThemAndTheRowsAroundKeepTheirCells) {
    rows.rows = {numbered(100)};
    rows.height = 20;
    rows.tallEvery = 7;
    table->reloadData();
    table->scrollToRowAtIndexPath({0, 40}, TableView::ScrollPosition::Top, false);
    const int offset = table->contentOffset().y();
    TableViewCell* above = table->cellForRowAtIndexPath({0, 41});
    TableViewCell* below = table->cellForRowAtIndexPath({0, 43});
    ASSERT_TRUE(above && below);

    // Inserted in ascending order, so both numbers are places in the finished list. The table gets
    // the same places unsorted and must read them that way too.
    rows.rows[0].insert(42, "new");
    rows.rows[0].insert(45, "newer");
    table->insertRowsAtIndexPaths({{0, 45}, {0, 42}});
    EXPECT_EQ(table->numberOfRowsInSection(0), 102);
    EXPECT_EQ(table->contentOffset().y(), offset);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 41}), above);
    // One row went in above it, so the cell from row 43 is now at 44; the insertion at 45 comes
    // after it.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 44}), below);
    for (int row = 40; row < 50; ++row) {
        TableViewCell* cell = table->cellForRowAtIndexPath({0, row});
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->textLabel()->text(), rows.rows[0][row]) << row;
        EXPECT_EQ(cell->geometry(), table->rectForRowAtIndexPath({0, row})) << row;
        // Heights belong to places: rows 41 and 48 are tall. The row that was 46 moves by two to
        // 48 and has to grow from 20 to 50, so cells that are kept still need a new size.
        EXPECT_EQ(cell->height(), row % 7 == 6 ? 50 : 20) << row;
        EXPECT_EQ(table->rectForRowAtIndexPath({0, row + 1}).top(), cell->geometry().bottom() + 1)
            << row;
    }
}

TEST_F(Tables, RowsOfTheirOwnHeightsLieEdgeToEdgeWhereverTheListIsScrolledTo) {
    rows.rows = {numbered(1000)};
    rows.height = 20;
    rows.tallEvery = 7;
    table->reloadData();
    // Checks the cells against each other and against the viewport. A failed ASSERT inside the
    // lambda leaves just the lambda, and the test goes on to the next position.
    const auto expectEdgeToEdge = [&](const char* where) {
        const QList<TableViewCell*> cells = table->visibleCells();
        ASSERT_FALSE(cells.isEmpty()) << where;
        for (TableViewCell* cell : cells) {
            const int row = table->indexPathForCell(cell)->row;
            EXPECT_EQ(cell->textLabel()->text(), QString::number(row)) << where;
            EXPECT_EQ(cell->height(), row % 7 == 6 ? 50 : 20) << where << " row " << row;
            // The lowest cell may have no neighbour with a cell, so the comparison is skipped
            // there.
            if (TableViewCell* next = table->cellForRowAtIndexPath({0, row + 1})) {
                EXPECT_EQ(next->geometry().top(), cell->geometry().bottom() + 1)
                    << where << " row " << row;
            }
        }
        const int top = table->contentOffset().y();
        const int bottom = top + table->viewport()->height();
        // At the top of the list the space above row 0 belongs to no cell, so probing starts at
        // that row. It also stops 10 pixels before the content ends, below the last row.
        const int first = qMax(top, table->rectForRowAtIndexPath({0, 0}).top());
        // A step of 5 meets even a 20 pixel row four times, so a missing row cannot slip through.
        for (int y = first; y < bottom && y < table->contentHeight() - 10; y += 5) {
            bool covered = false;
            for (TableViewCell* cell : cells)
                covered =
                    covered || (cell->geometry().top() <= y && cell->geometry().bottom() >= y);
            EXPECT_TRUE(covered) << where << " y " << y;
        }
    };
    expectEdgeToEdge("at the top");
    table->scrollToRowAtIndexPath({0, 999}, TableView::ScrollPosition::Bottom, true);
    advance(TableView::kScrollSeconds);
    expectEdgeToEdge("at the end");
    EXPECT_EQ(table->contentOffset().y() + table->viewport()->height(),
              table->rectForRowAtIndexPath({0, 999}).bottom() + 1)
        << "the last row's bottom edge meets the list's";
    // Moves by the bar alone, without naming a row, so the table has to work out from the offset
    // which rows belong there.
    table->verticalScrollBar()->setValue(table->contentHeight() / 2);
    expectEdgeToEdge("in the middle");
    table->scrollToRowAtIndexPath({0, 300}, TableView::ScrollPosition::Top, false);
    expectEdgeToEdge("at row 300");
    EXPECT_EQ(table->contentOffset().y(), table->rectForRowAtIndexPath({0, 300}).top());
}

// Rows measured as an animated scroll brings them into view move the rows below them, and the row
// with the keyboard focus leaves the view on the way: the scroll, seen frame by frame, still ends
// with the row where it was asked to stand.
TEST_F(Tables, AnAnimatedScrollOverRowsOfTheirOwnHeightsEndsOnItsRow) {
    rows.rows = {numbered(1000)};
    rows.height = 20;
    rows.tallEvery = 3;
    table->reloadData();
    table->cellForRowAtIndexPath({0, 1})->setFocus();
    AnimationFrames frames;
    // Goes down, back up and then far down. Row 80 is itself a tall one, as 80 % 3 is 2, while 40
    // and 400 have the normal height.
    for (const int row : {80, 40, 400}) {
        table->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Bottom, true);
        playScroll(frames);
        EXPECT_EQ(table->contentOffset().y() + table->viewport()->height(),
                  table->rectForRowAtIndexPath({0, row}).bottom() + 1)
            << "row " << row;
        const TableViewCell* shown = table->cellForRowAtIndexPath({0, row});
        ASSERT_NE(shown, nullptr) << "row " << row;
        // The check above uses the calculated rectangle; this one uses the cell's real geometry,
        // so a cell left behind by late measuring is caught as well.
        EXPECT_EQ(shown->geometry().bottom() + 1 - table->contentOffset().y(),
                  table->viewport()->height())
            << "row " << row;
    }
}

TEST_F(Tables, ScrolledRowsAreDrawnOverWhatLiesBeneathTheList) {
    rows.rows = {numbered(200)};
    rows.height = 30;
    // See-through rows let the background show. Moving the old pixels along with a scroll would
    // then carry the background with them, which a gradient makes visible.
    rows.cellBackground = Qt::transparent;
    const auto gradient = [](platform::GradientView* view) {
        view->setColors({Qt::yellow, Qt::darkBlue});
    };
    // Builds the widget that will hold the list, given the window as parent. Sizing it is left to
    // the loop.
    struct Beneath {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
    };
    const Beneath cases[] = {
        {"one colour",
         [](QWidget* parent) {
             auto* holder = new QWidget(parent);
             platform::View::setBackgroundColor(holder, Qt::darkCyan);
             return holder;
         }},
        {"a picture under it",
         [&](QWidget* parent) {
             auto* holder = new QWidget(parent);
             platform::View::setBackgroundColor(holder, Qt::darkCyan);
             // Created before the list and under the same holder, so it lies beneath the list as
             // an earlier sibling. It takes its size from the parent because the holder has none
             // yet.
             auto* picture = new platform::GradientView(holder);
             gradient(picture);
             picture->setGeometry(0, 0, parent->width(), parent->height());
             return holder;
         }},
        {"a picture holding it",
         [&](QWidget* parent) {
             auto* holder = new platform::GradientView(parent);
             gradient(holder);
             return static_cast<QWidget*>(holder);
         }},
    };
    AnimationFrames frames;
    for (const Beneath& beneath : cases) {
        QWidget* holder = beneath.make(window.get());
        holder->setGeometry(window->rect());
        auto* list = new TableView(TableView::Style::Plain, holder);
        list->setGeometry(0, 40, holder->width(), holder->height() - 80);
        list->registerCell("CellIdentifier", [] { return new CopyingCell; });
        list->setBackgroundColor(Qt::transparent);
        list->setDataSource(&rows);
        list->setDelegate(&rows);
        list->reloadData();
        holder->show();
        list->show();
        QCoreApplication::processEvents();
        const auto expectDrawnAsItIs = [&](const QString& when) {
            EXPECT_EQ(pixelsDrawnOtherwise(list), 0) << beneath.name << ", " << qPrintable(when);
        };
        for (int turn = 0; turn < 3; ++turn) {
            // A delta of -120 is one notch of a usual wheel, scrolling down. The event is sent
            // straight to the viewport, and painting is finished before the comparison.
            const QPointF at(list->width() / 2, list->viewport()->height() / 2);
            QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list->viewport(), &wheel);
            QCoreApplication::processEvents();
            expectDrawnAsItIs(QStringLiteral("wheel turn %1").arg(turn));
        }
        // Makes sure the wheel really moved the list; otherwise the pixel checks would pass
        // without testing a scroll.
        EXPECT_GT(list->contentOffset().y(), 0) << beneath.name;
        list->scrollToRowAtIndexPath({0, 40}, TableView::ScrollPosition::Bottom, true);
        playScroll(frames,
                   [&](int frame) { expectDrawnAsItIs(QStringLiteral("frame %1").arg(frame)); });
        advance(TableView::kScrollSeconds);
        // Deletes the list with its holder, so the next background is not built on top of the old
        // one.
        delete holder;
    }
}

// A row stored at the end of a list standing at its end leaves the rows on screen as they are
// drawn: none of them is painted again for it. Rows taken away at the end again leave nothing of
// themselves behind.
TEST_F(Tables, ARowAddedAtTheEndRepaintsNoRowAlreadyShown) {
    rows.rows = {numbered(200)};
    rows.height = 30;
    table->reloadData();
    table->scrollToRowAtIndexPath({0, 199}, TableView::ScrollPosition::Bottom, false);
    // Paints still due from the scroll are delivered now, before counting begins.
    QCoreApplication::processEvents();

    struct PaintCounter : QObject {
        int paints = 0;
        // Adds 1 for a paint event and 0 for others. Returning false lets the event go on to its
        // widget, so watching does not alter the drawing.
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    const QList<TableViewCell*> shown = table->visibleCells();
    ASSERT_FALSE(shown.isEmpty());
    // Labels and other parts get paint events of their own, so the cell's children are watched
    // along with the cell.
    for (TableViewCell* cell : shown) {
        cell->installEventFilter(&counter);
        for (QWidget* part : cell->findChildren<QWidget*>())
            part->installEventFilter(&counter);
    }

    rows.rows[0] << "new";
    // Row 200 starts just below the last row in view. The list is not scrolled here, so the rows
    // on screen keep their places.
    table->insertRowsAtIndexPaths({{0, 200}});
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(pixelsDrawnOtherwise(table), 0);

    AnimationFrames frames;
    table->scrollToRowAtIndexPath({0, 200}, TableView::ScrollPosition::Bottom, true);
    playScroll(frames);
    ASSERT_NE(table->cellForRowAtIndexPath({0, 200}), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 200})->textLabel()->text(), "new");
    EXPECT_EQ(pixelsDrawnOtherwise(table), 0);

    // From 201 rows to three of 30 pixels each, while scrolled to the end: the offset has to come
    // back, and the area below the last row must be drawn afresh.
    rows.rows[0] = numbered(3);
    table->reloadData();
    QCoreApplication::processEvents();
    EXPECT_EQ(pixelsDrawnOtherwise(table), 0);
}
