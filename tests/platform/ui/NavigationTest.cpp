/*
 * Puts a navigation controller in a window and checks the order of appearance callbacks, what the
 * bar shows, where the content lies and how the title gives way to the buttons. The tests share
 * one starting point: a screen titled "Settings" as the root of the stack, presented full screen
 * without animation. Screens that log their callbacks write into one journal, so the entries of
 * two screens can be compared as a single sequence. Time passes when a test calls advance, so
 * expectations before and after that call separate the start of a transition from its end.
 */
#include "UiTest.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "support/QtPrinters.h"

#include <QAccessible>
#include <QTest>
#include <cmath>

using platform::BarButtonItem;
using platform::NavigationController;
using platform::ViewController;

namespace {

class Navigation : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window->setRootViewController(std::make_shared<ViewController>());
        first = std::make_shared<JournalController>("A", journal);
        first->setTitle("Settings");
        navigation = std::make_shared<NavigationController>(first);
        navigation->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
        window->rootViewController()->present(navigation, false);
        // Drops what presenting the first screen has logged, because the tests compare the journal
        // from its very first entry.
        journal->clear();
    }

    // Handed to both screens of a push, so the order of the entries shows how their callbacks
    // interleave.
    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
    std::shared_ptr<JournalController> first;
    std::shared_ptr<NavigationController> navigation;
};

} // namespace

TEST_F(Navigation, PushAndPopMoveAppearanceBetweenTheTwoScreens) {
    EXPECT_EQ(first->navigationController(), navigation);
    auto second = std::make_shared<JournalController>("B", journal);
    navigation->pushViewController(second, true);
    // The push loads the new screen and announces both changes at once, before any time passes.
    // The "did" callbacks wait for the whole transition and are looked for from index 3, after
    // these three entries.
    EXPECT_EQ(*journal, QStringList({"B:load", "A:willDisappear", "B:willAppear"}));
    EXPECT_EQ(navigation->topViewController(), second);
    EXPECT_EQ(second->navigationController(), navigation);
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(journal->mid(3), QStringList({"A:didDisappear", "B:didAppear"}));
    EXPECT_FALSE(first->view()->isVisible());
    journal->clear();

    // The test gives up its own reference, so the weak pointer can tell whether the popped screen
    // is still held by someone else.
    std::weak_ptr<ViewController> gone = second;
    second.reset();
    navigation->navigationBar()->backButton()->click();
    EXPECT_EQ(*journal, QStringList({"B:willDisappear", "A:willAppear"}));
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(journal->mid(2), QStringList({"B:didDisappear", "A:didAppear"}));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // With one screen left, a pop returns null and changes nothing, so callers cannot empty the
    // stack.
    EXPECT_EQ(navigation->popViewController(false), nullptr) << "the root stays";
    // The popped screen may still be held until this point; its release is expected only after the
    // clock call, even though no time is added.
    advance(0);
    EXPECT_TRUE(gone.expired());
}

TEST_F(Navigation, BarShowsTheTopScreensTitleAndItems) {
    platform::NavigationBar* bar = navigation->navigationBar();
    EXPECT_EQ(bar->titleLabel()->text(), "Settings");
    EXPECT_FALSE(bar->backButton()->isVisibleTo(bar)) << "nothing to go back to";

    QStringList tapped;
    auto detail = std::make_shared<ViewController>();
    // Index 0 of this list is the item nearest the right edge. "Restore", at index 1, therefore
    // stands to the left of "Delete", and clicking button 1 must run the "Restore" handler.
    detail->navigationItem()->setRightBarButtonItems(
        {BarButtonItem::withTitle(
             "Delete", [&] { tapped << "Delete"; }, BarButtonItem::Style::Done),
         BarButtonItem::withTitle(
             "Restore", [&] { tapped << "Restore"; }, BarButtonItem::Style::Done)});
    navigation->pushViewController(detail, false);
    // The pushed screen has no title, so the bar must clear "Settings" from the label and use it
    // on the back button instead.
    EXPECT_TRUE(bar->titleLabel()->text().isEmpty());
    ASSERT_TRUE(bar->backButton()->isVisibleTo(bar));
    EXPECT_TRUE(bar->backButton()->currentTitle().endsWith("Settings"));
    ASSERT_EQ(bar->rightButtons().size(), 2);
    EXPECT_GT(bar->rightButtons()[0]->x(), bar->rightButtons()[1]->x()) << "first is rightmost";
    bar->rightButtons()[1]->click();
    EXPECT_EQ(tapped, QStringList({"Restore"}));

    // The item and title are changed while the screen is already on top. The bar has to follow at
    // once, with no push or clock step in between.
    detail->navigationItem()->setLeftBarButtonItem(BarButtonItem::withTitle("Close", [] {}));
    EXPECT_FALSE(bar->backButton()->isVisibleTo(bar))
        << "a left item takes the back button's place";
    detail->setTitle("History record");
    EXPECT_EQ(bar->titleLabel()->text(), "History record");
}

TEST_F(Navigation, ContentStartsBelowTheBar) {
    QWidget* content = first->view();
    platform::NavigationBar* bar = navigation->navigationBar();
    EXPECT_EQ(bar->height(), 47 + platform::NavigationBar::kHeight);
    // The screen's view fills what the bar leaves of the window. As the bar already covers the
    // top, the top inset is 0 and just the 34 at the bottom remains.
    EXPECT_EQ(content->y(), bar->height());
    EXPECT_EQ(content->height(), window->height() - bar->height());
    EXPECT_EQ(first->safeAreaInsets(), QMargins(0, 0, 0, 34));
}

TEST_F(Navigation, BarItemsAreReadAndTabbedLeftToRight) {
    const auto item = [](const char* title) { return BarButtonItem::withTitle(title, [] {}); };
    const struct {
        const char* name;
        QList<BarButtonItem> left;
        QList<BarButtonItem> right;
        // Names in visual order from the left. Right items are given from the right edge inwards,
        // so {Delete, Restore} is expected as "Restore", "Delete". The back button is called
        // "Back" here although its caption ends with the previous title.
        QStringList expected;
    } cases[] = {
        {"back and two right items",
         {},
         {item("Delete"), item("Restore")},
         {"Back", "Restore", "Delete"}},
        {"left and right items",
         {item("Close"), item("Edit")},
         {item("Done")},
         {"Close", "Edit", "Done"}},
    };
    platform::NavigationBar* bar = navigation->navigationBar();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto detail = std::make_shared<ViewController>();
        detail->setTitle("Detail");
        detail->navigationItem()->setLeftBarButtonItems(c.left);
        detail->navigationItem()->setRightBarButtonItems(c.right);
        navigation->pushViewController(detail, false);
        advance(1);
        // Falls back to the caption when a widget has no accessible name. The cast is unchecked,
        // so this may be given buttons only.
        const auto nameOf = [](QWidget* widget) {
            const QString name = widget->accessibleName();
            return name.isEmpty() ? static_cast<QAbstractButton*>(widget)->text() : name;
        };

        QStringList read;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(bar);
        // Takes the children in accessibility order and skips the title and hidden buttons. In the
        // second case the back button is hidden by the left items and must not be read.
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* child = node->child(i);
                child->role() == QAccessible::Button && !child->state().invisible)
                read << child->text(QAccessible::Name);
        EXPECT_EQ(read, c.expected) << "as a screen reader reads the bar";

        // Tabbing starts at the leftmost button in view: the back button, or the first left item
        // that replaces it. The local name hides the fixture's screen.
        QWidget* first = c.left.isEmpty() ? bar->backButton() : bar->leftButtons().first();
        first->setFocus(Qt::OtherFocusReason);
        QStringList tabbed{nameOf(first)};
        // The first name comes from the focus set by hand, so three expected names need two key
        // presses.
        for (int i = 1; i < c.expected.size(); ++i) {
            QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
            tabbed << nameOf(QApplication::focusWidget());
        }
        EXPECT_EQ(tabbed, c.expected) << "as Tab moves through the bar";
        navigation->popViewController(false);
        advance(1);
    }
}

TEST_F(Navigation, TitleIsCentredWhereItFitsThenMovesAsideThenShrinks) {
    platform::NavigationBar* bar = navigation->navigationBar();
    platform::Label* title = bar->titleLabel();
    // The rows grow in length and give up one property after another: the centred place, then the
    // full font size, then the whole text.
    const struct {
        const char* name;
        const char* title;
        bool centred;
        bool fullSize;
        bool whole;
    } cases[] = {
        {"short", "Sounds", true, true, true},
        {"longer than the room the back button leaves on its right", "History of calculations",
         false, true, true},
        {"longer than the room between the items", "History of the calculations", false, false,
         true},
        {"far too long", "History of every calculation made so far", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto detail = std::make_shared<ViewController>();
        detail->setTitle(c.title);
        detail->navigationItem()->setRightBarButtonItem(BarButtonItem::withTitle("Edit", [] {}));
        navigation->pushViewController(detail, false);
        advance(1);
        // The halves are kept as doubles, since an odd width has its middle between two pixels.
        // One pixel of rounding is allowed.
        const double middle = title->x() + title->width() / 2.0;
        EXPECT_EQ(std::abs(middle - bar->width() / 2.0) <= 1, c.centred) << middle;
        EXPECT_EQ(title->effectiveFontSize() == 17, c.fullSize) << title->effectiveFontSize();
        // Shrinking stops at 0.6 of the full size, 17 * 0.6 = 10.2. A title still too wide at that
        // size is shortened, which is why the last case expects a displayed text different from
        // the full one.
        EXPECT_GE(title->effectiveFontSize(), 17 * 0.6);
        EXPECT_EQ(title->displayedText() == title->text(), c.whole);
        EXPECT_LE(title->displayedTextWidth(), title->width());
        // However the title was moved or shrunk, its rectangle must stay clear of both neighbours.
        for (QWidget* button : {static_cast<QWidget*>(bar->backButton()),
                                static_cast<QWidget*>(bar->rightButtons().value(0))})
            EXPECT_FALSE(title->geometry().intersects(button->geometry()));
        navigation->popViewController(false);
        advance(1);
    }
}
