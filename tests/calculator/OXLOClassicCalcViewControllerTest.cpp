/*
 * Drives the themed calculator screen the way a user would and checks what its widgets, the
 * history store and the shared managers hold afterwards. A test first picks a skin and stores any
 * records it needs, then calls show(), which builds the screen on the test window; skin, device
 * kind and stored rows are in place before that call. Buttons are clicked through their object
 * names, and advance() moves the manual clock so that animations, queued work and record times
 * come out the same on every run. Shared singletons outlive a test, so the fixture sets them back
 * around it.
 */
#include "calculator/OXLOClassicCalcViewController.h"

#include "calculator/CalculatorNotifications.h"
#include "calculator/OXLOHistoryTableViewCell.h"
#include "calculator/QVCalculatorInputModel.h"
#include "calculator/history/ComputeHistory.h"
#include "calculator/sound/QVSoundManager.h"
#include "calculator/sound/QVSounds.h"
#include "calculator/themes/OXLOCalcTheme.h"
#include "calculator/themes/OXLOCalcThemeTypesCreator.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Animation.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/View.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/Plaudo.h"
#include "shell/QVRateForAskManager.h"
#include "shell/QVSettingsViewController.h"
#include "shell/ShellScreenFixture.h"
#include "support/DrawnOnScreen.h"
#include "support/QtPrinters.h"

#include <QLineEdit>
#include <QWheelEvent>

namespace {

using Screen = OXLOClassicCalcViewController;

// A themed screen as the window's root, on a fresh data folder and manual clock, with silent
// keys. Keys are pressed by clicking the buttons drivers find by name.
class ThemedScreenTest : public ShellScreenTest {
protected:
    // The base fixture comes first, and the settings follow on top of it. Skin 8 is the starting
    // skin and gives theme type 0; a test that needs another skin selects it before show(). The
    // rating counter, its already-asked flag and the pasteboard are shared by the process, so a
    // value left by one test would otherwise reach the next.
    void SetUp() override {
        ShellScreenTest::SetUp();
        defaults().setInteger(QString::fromLatin1(kKeySelectButtonSound), 0);
        QVSkinUtil::selectSkinType(8);
        QVRateForAskManager::shareInstance().setCalculationCount(0);
        QVRateForAskManager::shareInstance().setHaveAskForRate(false);
        platform::Pasteboard::general().setString({});
    }
    // Assigning a new Plaudo over the shared one drops the first-use date, use count and events a
    // test has put there. The fixture's own hold on the screen ends before the base tears down.
    void TearDown() override {
        Plaudo::sharedInstance() = Plaudo();
        screen.reset();
        ShellScreenTest::TearDown();
    }

    // Builds a new screen each time, so a test can call it once per skin or device kind. The
    // returned reference is backed by `screen`; a second call replaces that object, so don't go on
    // using an earlier reference. advance(0) runs the work that is already due without moving the
    // clock.
    Screen& show() {
        screen = std::make_shared<Screen>();
        window->setRootViewController(screen);
        advance(0);
        return *screen;
    }

    // Searches the whole view tree by object name. A missing name is recorded as a failure but
    // does not stop the test, and null is returned, so callers that use the result directly depend
    // on the name being there.
    platform::Button* key(const char* name) const {
        auto* found = screen->view()->findChild<platform::Button*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Keys separated by blanks, by their object names without "key_".
    void press(const QString& keys) {
        // "1 2 plus" clicks key_1, key_2 and key_plus in that order. Doubled blanks are skipped
        // and do not turn into a nameless key. The temporary byte array behind the name lives
        // until the end of the statement, which covers the lookup.
        for (const QString& name : keys.split(u' ', Qt::SkipEmptyParts))
            key(("key_" + name).toLatin1().constData())->click();
    }

    // The texts of the list's rows, top first.
    QStringList rows() const {
        // The number of rows comes from the table and the texts from the screen's own list, so a
        // table that was not refreshed after a change shows up as a list of the wrong length.
        QStringList shown;
        platform::TableView* table = screen->historyTableView();
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row)
            shown.append(screen->historys().at(row).caculationFormula());
        return shown;
    }
    // The cast is unchecked and relies on the history table being filled with cells of this one
    // class.
    OXLOHistoryTableViewCell* cell(int row) const {
        return static_cast<OXLOHistoryTableViewCell*>(
            screen->historyTableView()->cellForRowAtIndexPath({0, row}));
    }

    // Writes straight to the store, past the screen, so it is called before show() for the row to
    // be listed. `time` decides the place in the list. A cleared record also gets a clear time, as
    // a row in the recycle bin. The check is EXPECT and not ASSERT because ASSERT can't be used in
    // a function that returns a value.
    static ComputeHistory stored(const QString& formula, qint64 time, bool cleared = false) {
        ComputeHistory record;
        record.setCaculationFormula(formula);
        record.setCaculationTime(time);
        record.setIsCleared(cleared);
        if (cleared)
            record.setClearTime(QStringLiteral("2024-05-01 10:00:00"));
        EXPECT_TRUE(record.insertRecord());
        return record;
    }

    // Null both when nothing is presented and when the presented screen is not an alert, so one
    // null check in the test covers both.
    std::shared_ptr<platform::AlertController> shownAlert() const {
        return std::dynamic_pointer_cast<platform::AlertController>(
            screen->presentedViewController());
    }

    // Empty until show(); shared with the window, which holds the same object as its root.
    std::shared_ptr<Screen> screen;
};

// Checks four skins with a different key each, then the object names that drivers rely on.
// Renaming a key breaks this test and the press() helper alike.
TEST_F(ThemedScreenTest, KeysCarryTheirThemePicturesAndDriverNames) {
    struct Case {
        qint64 skin;
        const char* keyName;
        // Pointers to the theme's getters let one loop compare a different key per skin. They are
        // called below on the theme built for that case.
        const platform::Image& (OXLOCalcTheme::*background)() const;
        const platform::Image& (OXLOCalcTheme::*glyph)() const;
    };
    const Case cases[] = {
        {8, "key_equal", &OXLOCalcTheme::enterButtonBgImage, &OXLOCalcTheme::enterButtonImage},
        {9, "key_7", &OXLOCalcTheme::sevenButtonBgImage, &OXLOCalcTheme::sevenButtonImage},
        {12, "key_AC", &OXLOCalcTheme::acButtonBgImage, &OXLOCalcTheme::acButtonImage},
        {13, "settingButton", &OXLOCalcTheme::settingsButtonBgImage,
         &OXLOCalcTheme::settingsButtonImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        // The skin is selected before the screen is made. Theme types count from zero at skin 8,
        // so skin 12 must give type 4.
        QVSkinUtil::selectSkinType(c.skin);
        Screen& shown = show();
        // The expected pictures come from a second theme made here for the same type, not from the
        // screen's own theme.
        const auto theme = OXLOCalcThemeTypesCreator::createThemeForType(c.skin - 8);
        EXPECT_EQ(shown.currThemeType(), c.skin - 8);
        EXPECT_EQ(key(c.keyName)->backgroundImage(), ((*theme).*c.background)());
        EXPECT_EQ(key(c.keyName)->image(), ((*theme).*c.glyph)());
        EXPECT_EQ(shown.ledScreenImageView()->image(), theme->ledScreenImage());
        EXPECT_EQ(platform::View::backgroundColor(shown.keyboardView()), theme->backgroundColor());
    }
    // The screen of the last skin, 13, is still up. key() does the checking, so its result can be
    // dropped.
    for (const char* name :
         {"key_0",     "key_1",        "key_2",      "key_3",       "key_4",     "key_5",
          "key_6",     "key_7",        "key_8",      "key_9",       "key_point", "key_plus",
          "key_minus", "key_multiply", "key_divide", "key_percent", "key_open",  "key_close",
          "key_equal", "key_AC",       "key_BS"})
        key(name);
    EXPECT_NE(screen->view()->findChild<QWidget*>(QStringLiteral("historyList")), nullptr);
    EXPECT_EQ(screen->view()->findChild<QWidget*>(QStringLiteral("formulaLine")),
              screen->calcFormulaLabel());
    EXPECT_EQ(screen->view()->findChild<QWidget*>(QStringLiteral("resultLabel")),
              screen->resultLabel());
}

// Skin 20 would be theme type 12, for which there is no theme. The pictures must be empty, and the
// keys must still calculate without a theme object.
TEST_F(ThemedScreenTest, AnUnknownThemeClearsEveryPicture) {
    QVSkinUtil::selectSkinType(20);
    Screen& shown = show();
    EXPECT_EQ(shown.currTheme(), nullptr);
    EXPECT_TRUE(key("key_equal")->backgroundImage().isNull());
    EXPECT_TRUE(shown.soundButton()->image().isNull());
    EXPECT_TRUE(shown.ledScreenImageView()->image().isNull());
    press("1 plus 2 equal");
    EXPECT_EQ(shown.resultLabel()->text(), "3");
}

// The device kind is set before each show(), since the fonts are checked on a newly built screen.
// Tablet sizes are twice the phone sizes: 130 against 65 and 40 against 20.
TEST_F(ThemedScreenTest, LedFontsFollowTheDevice) {
    for (const bool tablet : {false, true}) {
        platform::Environment::setDeviceIdiom(tablet ? platform::Environment::DeviceIdiom::Tablet
                                                     : platform::Environment::DeviceIdiom::Phone);
        Screen& shown = show();
        EXPECT_EQ(platform::Font::size(shown.resultLabel()->font()), tablet ? 130 : 65);
        EXPECT_EQ(platform::Font::size(shown.calcFormulaLabel()->font()), tablet ? 40 : 20);
        EXPECT_EQ(shown.resultLabel()->textVerticalAlignment(),
                  platform::Label::VerticalAlignment::Bottom);
    }
}

TEST_F(ThemedScreenTest, KeysTypeIntoTheLedDisplayAndStoreFinishedLines) {
    Screen& shown = show();
    EXPECT_EQ(shown.resultLabel()->text(), "0");
    EXPECT_EQ(shown.calcFormulaLabel()->text(), "");
    press("1 2 plus 3 multiply");
    // The result follows the typing before equal is pressed. With the line ending in an operator,
    // the part before it counts, so 12+3 gives 15; once 2 is typed, multiplication goes first and
    // 12+3x2 gives 18.
    EXPECT_EQ(shown.calcFormulaLabel()->text(), "12+3x");
    EXPECT_EQ(shown.resultLabel()->text(), "15");
    press("2 equal");
    EXPECT_EQ(shown.resultLabel()->text(), "18");
    // Moves the clock on so that the second line gets a later time than the first; the list puts
    // the newest on top. BS takes the 7 away again, which leaves 9÷3=3.
    advance(1);
    press("7 BS 9 divide 3 equal");
    EXPECT_EQ(rows(), QStringList({"9÷3=3", "12+3x2=18"}));
}

// The picture must match the switch as stored before the screen was built, then follow each click.
// The value is also read back from disk, so a change held only in memory would fail.
TEST_F(ThemedScreenTest, SoundKeyShowsAndFlipsTheStoredSwitch) {
    QVSoundManager::shareInstance().setSoundEnable(false);
    Screen& shown = show();
    const auto theme = shown.currTheme();
    EXPECT_EQ(shown.soundButton()->image(), theme->soundButtonOffImage());

    shown.soundButton()->click();
    EXPECT_EQ(shown.soundButton()->image(), theme->soundButtonImage());
    EXPECT_TRUE(storedOnDisk(QString::fromLatin1(kKeyCalcSoundEnable)).toBool());
    shown.soundButton()->click();
    EXPECT_EQ(shown.soundButton()->image(), theme->soundButtonOffImage());
    EXPECT_FALSE(storedOnDisk(QString::fromLatin1(kKeyCalcSoundEnable)).toBool());
}

TEST_F(ThemedScreenTest, ANewThemeOnAppearingKeepsTheSoundKeysState) {
    QVSoundManager::shareInstance().setSoundEnable(false);
    Screen& shown = show();
    // The visible screen is not told of the new skin. It picks it up when it next appears, which
    // the covering screen below brings about.
    QVSkinUtil::selectSkinType(11);
    // Covered by a full-screen screen and uncovered again: the screen appears anew.
    auto cover = std::make_shared<platform::ViewController>();
    cover->setModalPresentationStyle(platform::ViewController::ModalPresentationStyle::FullScreen);
    shown.present(cover, false);
    advance(1);
    cover->dismiss(false);
    advance(1);
    // Skin 11 less 8 is type 3. This is an ASSERT because the lines below compare against the new
    // theme's pictures.
    ASSERT_EQ(shown.currThemeType(), 3);
    EXPECT_EQ(key("key_equal")->backgroundImage(), shown.currTheme()->enterButtonBgImage());
    // Putting on a new theme sets the pictures again, and the sound key must come out with the off
    // picture of the new theme, not with the on picture.
    EXPECT_EQ(shown.soundButton()->image(), shown.currTheme()->soundButtonOffImage());
}

// The keypad and the history list share one rectangle, with the keypad covering the list. Sliding
// the keypad down uncovers the list and brings in the button that moves it up again.
TEST_F(ThemedScreenTest, KeypadSlidesDownAndBackInAQuarterSecond) {
    Screen& shown = show();
    const QRect list = shown.historyRecordPlaceholderView()->geometry();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(shown.keyboardView()->geometry(), list);
    EXPECT_EQ(shown.historyTableView()->geometry(), QRect(QPoint(0, 0), list.size()));
    EXPECT_EQ(platform::Animation::alpha(shown.moveupButton()), 0);
    EXPECT_FALSE(shown.isKeyboardViewMovedDown());

    shown.historyButton()->click();
    // At 0.24 seconds the slide is still running and the keypad must be visible; the next 0.01
    // completes the 0.25 seconds, and only then is it hidden.
    advance(0.24);
    EXPECT_TRUE(shown.keyboardView()->isVisible());
    advance(0.01);
    EXPECT_FALSE(shown.keyboardView()->isVisible());
    // The keypad ends exactly one list height lower, just below the place it covered.
    EXPECT_EQ(shown.keyboardView()->geometry(), list.translated(0, list.height()));
    EXPECT_EQ(platform::Animation::alpha(shown.keyboardView()), 0);
    EXPECT_EQ(platform::Animation::alpha(shown.moveupButton()), 1);
    EXPECT_TRUE(shown.isKeyboardViewMovedDown());

    // A second slide down leaves the keypad where it is.
    shown.historyButton()->click();
    // If the shift were added again, the keypad would now be two list heights down and one slide
    // up would not bring it home.
    advance(0.25);
    EXPECT_FALSE(shown.keyboardView()->isVisible());
    EXPECT_EQ(shown.keyboardView()->geometry(), list.translated(0, list.height()));
    EXPECT_EQ(platform::Animation::alpha(shown.moveupButton()), 1);

    // On the way up the keypad must be visible from the start of the slide, while on the way down
    // it is hidden at the end. Otherwise the movement could not be seen.
    shown.moveupButton()->click();
    EXPECT_TRUE(shown.keyboardView()->isVisible());
    advance(0.25);
    EXPECT_EQ(shown.keyboardView()->geometry(), list);
    EXPECT_EQ(platform::Animation::alpha(shown.keyboardView()), 1);
    EXPECT_EQ(platform::Animation::alpha(shown.moveupButton()), 0);
    EXPECT_FALSE(shown.isKeyboardViewMovedDown());
}

TEST_F(ThemedScreenTest, DownwardSwipeOnTheKeypadSlidesItDown) {
    Screen& shown = show();
    QWidget* pad = shown.keyboardView();
    // Travels 100 pixels down and 2 to the side, so the gesture is clearly vertical. It must have
    // the same effect as the history button.
    sendMouse(pad, QEvent::MouseButtonPress, QPoint(40, 20));
    sendMouse(pad, QEvent::MouseMove, QPoint(42, 120));
    sendMouse(pad, QEvent::MouseButtonRelease, QPoint(42, 120));
    advance(0.25);
    EXPECT_TRUE(shown.isKeyboardViewMovedDown());
    EXPECT_FALSE(pad->isVisible());
}

TEST_F(ThemedScreenTest, ListShowsRowsOutsideTheRecycleBinNewestFirst) {
    // The times are out of step with the order of insertion, so the expected order can only come
    // from sorting by time. The cleared record lies between the other two at 30000 and must be
    // missing at first.
    stored("1+1=2", 1000);
    stored("2+2=4", 61000);
    stored("5x5=25", 30000, true);
    Screen& shown = show();
    EXPECT_EQ(rows(), QStringList({"2+2=4", "1+1=2"}));
    EXPECT_EQ(shown.historyTableView()->rowHeight(), 60);

    // Rows back from the recycle bin are listed at once, in time order.
    for (ComputeHistory record : ComputeHistory::findRecordsWithClause(
             QString::fromLatin1(ComputeHistory::kClearedClause), {1})) {
        // Changes the store only. The screen learns of it from the notification posted after the
        // loop, and the row then belongs between 61000 and 1000.
        record.setIsCleared(false);
        ASSERT_TRUE(record.updateRecord());
    }
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(kComputeHistoryDidRestoreNotification));
    EXPECT_EQ(rows(), QStringList({"2+2=4", "5x5=25", "1+1=2"}));
}

TEST_F(ThemedScreenTest, AnEqualOnAFullListShowsTheNewRowOnTopAndTheWheelDrawsTheRowsItBrings) {
    // Formulas run from 0+1=1 to 29+1=30 with rising times, so before the new line is added, row k
    // from the top holds number 29 - k.
    for (int n = 0; n < 30; ++n)
        stored(QStringLiteral("%1+1=%2").arg(n).arg(n + 1), 1000 + n * 1000);
    // Online, no tip fades in over the list while its pixels are compared.
    config().setInternetConnected(true);
    Screen& shown = show();
    // The list is seen, and drawn, once the keypad has slid away.
    shown.historyButton()->click();
    advance(1);
    platform::TableView* list = shown.historyTableView();
    ASSERT_TRUE(list->isVisible());
    // The list has to be more than twice as high as its visible part, so that the wheel turns
    // below have rows to bring in.
    ASSERT_GT(list->contentHeight(), list->viewport()->height() * 2);
    QCoreApplication::processEvents();
    // Finds the formula shown at a height in the visible part. childAt() gives the innermost
    // widget, such as a label, so the loop climbs through the parents to the cell; outside a cell
    // the text is empty.
    const auto lineAt = [list](int y) {
        for (QWidget* hit = list->viewport()->childAt(list->width() / 2, y); hit;
             hit = hit->parentWidget())
            if (auto* row = qobject_cast<OXLOHistoryTableViewCell*>(hit))
                return row->formulaLabel()->text();
        return QString();
    };
    // Expects no pixel of the list to differ; `when` tells in a failure which step left the
    // difference.
    const auto expectDrawnAsItIs = [list](const char* when) {
        EXPECT_EQ(pixelsDrawnOtherwise(list), 0) << when;
    };

    // The keypad is hidden by now, but the buttons are found by name and clicked in code, so the
    // line is still entered and stored.
    press("1 2 plus 3 equal");
    QCoreApplication::processEvents();
    EXPECT_EQ(lineAt(1), "12+3=15");
    expectDrawnAsItIs("after the new row");
    for (int turn = 0; turn < 4; ++turn) {
        // An angle delta of -120 is one notch of an ordinary mouse wheel towards the user. The
        // event goes straight to the viewport at its centre, and the drawing is checked after
        // every notch, not just at the end.
        const QPointF at(list->viewport()->width() / 2, list->viewport()->height() / 2);
        QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
        QCoreApplication::processEvents();
        expectDrawnAsItIs(qPrintable(QStringLiteral("wheel turn %1").arg(turn)));
    }
    EXPECT_GT(list->contentOffset().y(), 0);
    // The row under the probe at height 1. With rows of 60 and an offset of 180, 181 / 60 gives
    // row 3. The new line took row 0 and pushed the stored ones down by one, so row 3 holds number
    // 29 - 2 = 27, shown as 27+1=28.
    const int row = (list->contentOffset().y() + 1) / int(list->rowHeight());
    // Row 0 is the newly typed line, which does not follow the numbered pattern used next.
    ASSERT_GE(row, 1);
    EXPECT_EQ(lineAt(1), QStringLiteral("%1+1=%2").arg(29 - (row - 1)).arg(30 - (row - 1)));
}

TEST_F(ThemedScreenTest, RowCellShowsItsRecordAndCopiesTheWholeLine) {
    ComputeHistory record = stored("7x8=56", 1000);
    // The remaining fields are added to the record that stored() returned and saved before the
    // screen loads it.
    record.setCaculationDate(QStringLiteral("2024-05-01"));
    record.setCalcResult(QStringLiteral("56"));
    record.setNoteStr(QStringLiteral("rent"));
    ASSERT_TRUE(record.updateRecord());
    Screen& shown = show();
    OXLOHistoryTableViewCell* row = cell(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->formulaLabel()->text(), "7x8=56");
    EXPECT_EQ(row->calcDateLabel()->text(), "2024-05-01");
    EXPECT_EQ(row->resultLabel()->text(), "56");
    EXPECT_EQ(row->noteLabel()->text(), "rent");

    platform::TableView* table = shown.historyTableView();
    // The table's questions are put to the screen directly, with no touch involved. Copy is the
    // one action allowed, and paste is refused.
    EXPECT_TRUE(shown.shouldShowMenuForRowAtIndexPath(table, {0, 0}));
    EXPECT_TRUE(shown.canPerformAction(table, "copyResult:", {0, 0}));
    EXPECT_FALSE(shown.canPerformAction(table, "paste:", {0, 0}));
    ASSERT_EQ(platform::EditMenu::shared().menuItems().size(), 1);
    const platform::MenuItem copy = platform::EditMenu::shared().menuItems().first();
    EXPECT_EQ(copy.title, KelvorOxloLocalizeUtil::localizedStringForKey("Copy", "Copy"));
    // Runs the action taken from the menu item itself, so title and action are tested together.
    // Despite the action's name, the whole line is copied and not just 56.
    row->performAction(copy.action);
    EXPECT_EQ(platform::Pasteboard::general().string(), "7x8=56");
}

TEST_F(ThemedScreenTest, NoteAlertStoresClearsOrKeepsTheNote) {
    stored("3+4=7", 1000);
    Screen& shown = show();
    struct Step {
        std::optional<QString> typed; // none: cancel
        QString note;
    };
    // The steps build on each other: a typed note is stored, cancelling keeps it, and confirming
    // an empty field removes it.
    const Step steps[] = {
        {QStringLiteral("rent"), "rent"}, {std::nullopt, "rent"}, {QString(), ""}};
    // The note the field must start with: nothing at first, then "rent" for the second and third
    // alerts.
    QString before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.note.toStdString());
        cell(0)->editNoteButton()->click();
        const auto alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(),
                  KelvorOxloLocalizeUtil::localizedStringForKey("Take notes", "Take notes"));
        EXPECT_EQ(alert->message(), "3+4=7");
        ASSERT_EQ(alert->textFields().size(), 1);
        QLineEdit* field = alert->textFields().first();
        EXPECT_EQ(field->text(), before);
        EXPECT_EQ(field->placeholderText(), alert->alertTitle());
        if (step.typed)
            field->setText(*step.typed);
        // Action 0 cancels and action 1 confirms. The row is looked up anew afterwards, so no cell
        // pointer is kept across a refresh of the table.
        alert->chooseAction(step.typed ? 1 : 0);
        advance(1);
        EXPECT_EQ(shown.historys().first().noteStr(), step.note);
        EXPECT_EQ(cell(0)->noteLabel()->text(), step.note);
        before = step.note;
    }
}

TEST_F(ThemedScreenTest, SwipeDeleteRemovesTheRowForGood) {
    stored("1+1=2", 1000);
    stored("2+2=4", 2000);
    Screen& shown = show();
    platform::TableView* table = shown.historyTableView();
    const auto actions = table->rowActionsForRowAtIndexPath({0, 0});
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first().title,
              KelvorOxloLocalizeUtil::localizedStringForKey("Delete", "Delete"));
    EXPECT_EQ(actions.first().style, platform::TableViewRowAction::Style::Normal);
    // Row 0 is the newer line, 2+2=4. The first query below shows that it did not move to the
    // recycle bin, and the second that one record is left in the store.
    table->performRowAction({0, 0}, 0);
    EXPECT_EQ(rows(), QStringList({"1+1=2"}));
    EXPECT_FALSE(table->isEditing());
    EXPECT_TRUE(ComputeHistory::findRecordsWithClause(
                    QString::fromLatin1(ComputeHistory::kClearedClause), {1})
                    .isEmpty());
    EXPECT_EQ(ComputeHistory::findRecordsWithClause(QString()).size(), 1);
}

TEST_F(ThemedScreenTest, BannerRoomFromTheSecondDayOfUse) {
    Screen& shown = show();
    EXPECT_FALSE(shown.needLoadAndShowParluneBannerView());
    // Setting the first use back by one day is enough to turn the answer, and the same screen
    // object gives the new answer without being rebuilt.
    Plaudo::sharedInstance().setFirstUsed(clock->now().addDays(-1));
    EXPECT_TRUE(shown.needLoadAndShowParluneBannerView());
    EXPECT_FLOAT_EQ(float(shown.secondsOfDelayLoadingBannerAdView()), 0.8f);

    const int bottomInset = shown.adapteSafeAreaInset(shown.view()).bottom();
    EXPECT_EQ(shown.contentViewBottomLayoutConstraint(), bottomInset);
    shown.setBannerAdViewHeight(50);
    EXPECT_EQ(shown.contentViewBottomLayoutConstraint(), bottomInset + 50);
    // QRect::bottom() is top + height - 1, so a rectangle of height 100 at 0 ends at 99; the added
    // 1 gives the real edge. The content must end above both the safe area and the 50 for the
    // banner.
    EXPECT_EQ(shown.contentView()->geometry().bottom() + 1,
              shown.view()->height() - bottomInset - 50);
}

TEST_F(ThemedScreenTest, ToastStandsAboveTheBottomAndGoesAfterThreeSeconds) {
    Screen& shown = show();
    shown.showTipViewWithMessage(QStringLiteral("offline"));
    auto* tip = shown.view()->findChild<platform::ProgressHUD*>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->detailsLabel()->text(), "offline");
    // Half the view's height less 150: a view 800 high gives 250.
    EXPECT_EQ(tip->offset(), QPointF(0, shown.view()->height() * 0.5 - 150));
    EXPECT_EQ(tip->contentColor(), QColor(Qt::black));
    // Three seconds on show, the fade-out, and a little extra so that the end is surely passed.
    advance(3 + platform::ProgressHUD::kAnimationDuration + 0.1);
    // A widget released with deleteLater() stays in the tree until its deferred delete event is
    // handled, so that event is sent by hand before the search.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown.view()->findChild<platform::ProgressHUD*>(), nullptr);
}

TEST_F(ThemedScreenTest, SettingsKeyPresentsTheSettingsAreaFlippedFullScreen) {
    Screen& shown = show();
    shown.settingsButton()->click();
    const auto navigation =
        std::dynamic_pointer_cast<platform::NavigationController>(shown.presentedViewController());
    // The settings screen comes wrapped in a navigation controller, as the first on its stack. The
    // transition and presentation styles are therefore checked on the wrapper.
    ASSERT_NE(navigation, nullptr);
    EXPECT_NE(
        std::dynamic_pointer_cast<QVSettingsViewController>(navigation->viewControllers().front()),
        nullptr);
    EXPECT_EQ(navigation->modalTransitionStyle(),
              platform::ViewController::ModalTransitionStyle::FlipHorizontal);
    EXPECT_EQ(navigation->modalPresentationStyle(),
              platform::ViewController::ModalPresentationStyle::FullScreen);
}

TEST_F(ThemedScreenTest, IdleTimeAsksNothingWhileTheRatingRulesSayNo) {
    Screen& shown = show();
    // Three finished calculations satisfy the rating manager, while the app's own rules still
    // refuse. The idle notification must then leave the already-asked flag unset, so a later one
    // can still ask.
    press("1 plus 1 equal 2 plus 2 equal 3 plus 3 equal");
    ASSERT_TRUE(QVRateForAskManager::shareInstance().shouldAskForRate());
    ASSERT_FALSE(KelvorQVSettingsAppConfig::shareInstance().shouldPromptForRatingIgnoreEvent());
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(kApplicationDidTimeoutNotification));
    EXPECT_FALSE(QVRateForAskManager::shareInstance().haveAskForRate());
    EXPECT_EQ(shown.historys().size(), 3);
}

TEST_F(ThemedScreenTest, IdleTimeLogsOneRatingEventOnceTheRatingRulesAllowIt) {
    // Prepares the other half of the condition: first use three days ago and four uses. The three
    // calculations below supply the rating manager's half.
    config().initParluneInfoForRate();
    Plaudo& plaudo = Plaudo::sharedInstance();
    plaudo.setFirstUsed(clock->now().addDays(-3));
    plaudo.setUsesCount(4);
    show();
    press("1 plus 1 equal 2 plus 2 equal 3 plus 3 equal");
    ASSERT_TRUE(config().shouldPromptForRatingIgnoreEvent());
    const auto timeOut = [] {
        platform::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(kApplicationDidTimeoutNotification));
    };
    timeOut();
    EXPECT_TRUE(QVRateForAskManager::shareInstance().haveAskForRate());
    // The flag is set at once, but the event is logged from the main queue and so appears only
    // after the clock has moved.
    EXPECT_EQ(plaudo.eventCount(), 0u) << "queued on the main queue";
    advance(0.1);
    EXPECT_EQ(plaudo.eventCount(), 1u);
    // Both conditions were met before, so the flag set by the first time-out is what keeps the
    // count at one.
    timeOut();
    advance(1);
    EXPECT_EQ(plaudo.eventCount(), 1u) << "once per launch";
}

} // namespace
