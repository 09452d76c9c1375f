/*
 * Checks three small views on their own, without a calculator screen around them. For the key it
 * sets colours by state, changes the state by call or by mouse, and reads back the background. For
 * the result label it follows a tap through the shared edit menu to the pasteboard. Menu and
 * pasteboard are shared by the whole process, so the tests that use them first set a known
 * starting state.
 */
#include "calculator/QVHistoryTableViewCell.h"
#include "calculator/QVResultLabel.h"
#include "calculator/VCButton.h"

#include "platform/foundation/Pasteboard.h"
#include "platform/ui/Colors.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTest.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QMenu>

namespace {

using ViewComponents = UiTest;

const QColor kNormal(10, 20, 30);
const QColor kHighlighted(200, 100, 0);
const QColor kSelected(0, 150, 250);
// The clear colour, expected where a key is selected but has no colour for that state.
const QColor kNone = platform::Colors::clear();

TEST_F(ViewComponents, KeyBackgroundFollowsItsState) {
    // The rows follow one order of choice: a pressed key with a highlighted colour shows it, even
    // when selected. Otherwise a selected key shows its selected colour, or none if it has none,
    // and a key that is not selected shows the normal one.
    const struct {
        bool hasHighlighted, hasSelected;
        bool highlighted, selected;
        QColor expected;
    } cases[] = {
        {true, false, true, false, kHighlighted},
        {true, true, true, true, kHighlighted},
        {false, true, true, true, kSelected},
        {false, false, true, true, kNone}, // selected, no selected colour
        {false, true, true, false, kNormal},
        {false, false, true, false, kNormal}, // only a normal colour: pressing keeps it
        {true, true, false, true, kSelected},
        {true, false, false, true, kNone},
        {true, true, false, false, kNormal},
    };
    for (const auto& c : cases) {
        // A new key for each row, so that no colour or state carries over from the row before.
        VCButton key;
        key.setBackgroundColor(kNormal, VCButton::Normal);
        if (c.hasHighlighted)
            key.setBackgroundColor(kHighlighted, VCButton::Highlighted);
        if (c.hasSelected)
            key.setBackgroundColor(kSelected, VCButton::Selected);
        // The qualified call runs the base class's version, so the flag is set without any colour
        // change of VCButton's own. The colour checked then comes from setHighlighted(), which has
        // to run last.
        key.platform::Button::setSelected(c.selected);
        key.setHighlighted(c.highlighted);
        EXPECT_EQ(key.backgroundColor(), c.expected)
            << c.hasHighlighted << c.hasSelected << c.highlighted << c.selected;
    }
}

TEST_F(ViewComponents, KeyColoursAreStoredByStateKey) {
    VCButton key;
    EXPECT_TRUE(key.colors().isEmpty());
    key.setBackgroundColor(kHighlighted, VCButton::Highlighted);
    EXPECT_EQ(key.backgroundColor(), QColor(Qt::transparent)) << "only normal applies at once";
    key.setBackgroundColor(kNormal, VCButton::Normal);
    EXPECT_EQ(key.backgroundColor(), kNormal);
    // The keys come in sorted order, although the highlighted colour was stored first.
    EXPECT_EQ(key.colors().keys(), (QStringList{"state_0", "state_1"}));
    EXPECT_EQ(key.backgroundColorForState(VCButton::Selected), std::nullopt);

    // Selecting without a selected colour falls back to normal, as does deselecting.
    key.setSelected(true);
    // Unlike in the table above, where setHighlighted() on a selected key without a selected
    // colour leaves it clear.
    EXPECT_EQ(key.backgroundColor(), kNormal);
    key.setBackgroundColor(kSelected, VCButton::Selected);
    // The key is selected already, but storing the colour did not apply it. Selecting again must
    // do so although the flag does not change.
    key.setSelected(true);
    EXPECT_EQ(key.backgroundColor(), kSelected);
    key.setSelected(false);
    EXPECT_EQ(key.backgroundColor(), kNormal);
}

TEST_F(ViewComponents, PressingAKeyShowsTheHighlightUntilRelease) {
    VCButton key(window.get());
    key.setGeometry(10, 10, 80, 80);
    key.show();
    key.setBackgroundColor(kNormal, VCButton::Normal);
    key.setBackgroundColor(kHighlighted, VCButton::Highlighted);
    sendMouse(&key, QEvent::MouseButtonPress);
    EXPECT_EQ(key.backgroundColor(), kHighlighted);
    sendMouse(&key, QEvent::MouseButtonRelease);
    EXPECT_EQ(key.backgroundColor(), kNormal);
}

TEST_F(ViewComponents, TappingTheResultOffersCopyOfTheShownText) {
    // A different text to begin with, so that the last check cannot pass on something already
    // there.
    platform::Pasteboard::general().setString("earlier");
    QWidget area(window.get());
    area.setGeometry(0, 100, 390, 200);
    area.show();
    QVResultLabel result(&area);
    result.setGeometry(20, 40, 300, 60);
    result.setText("Error");
    result.show();

    tap(&result);
    QMenu* menu = platform::EditMenu::shared().menu();
    ASSERT_NE(menu, nullptr);
    // Copy must be the one entry; this also guards the actions()[0] below.
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(),
              KelvorOxloLocalizeUtil::localizedStringForKey("Copy", "Copy"));

    menu->actions()[0]->trigger();
    EXPECT_FALSE(platform::EditMenu::shared().isMenuVisible());
    EXPECT_EQ(platform::Pasteboard::general().string(), "Error");
}

TEST_F(ViewComponents, ResultOffNoScreenShowsNoMenu) {
    // The menu is shared, so one left open earlier would fail the check at the end.
    platform::EditMenu::shared().hideMenu();
    QWidget area;
    QVResultLabel result(&area);
    result.setText("12");
    // Called directly because the area is never shown and so offers nothing to tap.
    result.showMenu();
    EXPECT_FALSE(platform::EditMenu::shared().isMenuVisible());
}

TEST_F(ViewComponents, HistoryRowShowsItsLineInTheFormulaLabel) {
    QVHistoryTableViewCell cell("historyCellId");
    cell.resize(390, 20);
    cell.formulaLabel()->setText("1+2=3");
    EXPECT_EQ(cell.reuseIdentifier(), "historyCellId");
    EXPECT_TRUE(cell.contentView()->isAncestorOf(cell.formulaLabel()));
}

} // namespace
