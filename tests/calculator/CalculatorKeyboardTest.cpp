/*
 * Drives the calculator through its window with typed keys, Tab, screen-reader actions and mouse
 * clicks, then checks the line, the result, the stored history, the pasteboard and the focus. A
 * bool parameter picks the colour-skin or the themed screen, and both are checked through the same
 * object names or accessible names. Time comes from a manual clock: the pressed look of a key, the
 * keypad's slide and the idle wait move on when a test advances it, so a check of their end has to
 * follow the matching advance.
 */
#include "calculator/CalculatorKeyboard.h"
#include "KeyboardScreenFixture.h"
#include "calculator/CalculatorKeys.h"
#include "calculator/CalculatorNotifications.h"
#include "calculator/QVTimeApplication.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/SyntheticTouch.h"
#include "support/DrawnOnScreen.h"
#include "support/Taps.h"
#include "support/WindowKeyboard.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QTest>

namespace {

// A test of this suite runs twice, on the colour-skin screen (false) and on the themed one (true).
class BothScreens : public KeyboardScreenTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        KeyboardScreenTest::SetUp();
        // The pasteboard is shared by the whole process. It is emptied first so that a "36" found
        // later must come from the test's own copy.
        platform::Pasteboard::general().setString({});
        showCalculator(GetParam());
    }
};

TEST_P(BothScreens, TheKeyboardPressesTheKeyButtonsAndCopiesTheResult) {
    type(QStringLiteral("12*3"));
    EXPECT_EQ(line(), "12x3");
    auto* multiply = find<platform::Button>(QStringLiteral("key_multiply"));
    auto* three = find<platform::Button>(QStringLiteral("key_3"));
    EXPECT_TRUE(three->isHighlighted()) << "a typed key shows pressed for a moment";
    // The highlight ends by the manual clock, so it stays until this advance, however slowly the
    // test runs.
    clock->advance(CalculatorKeyboard::kPressedSeconds);
    EXPECT_FALSE(three->isHighlighted());
    EXPECT_FALSE(multiply->isHighlighted());

    type(QStringLiteral("\n"));
    EXPECT_EQ(line(), "12x3=");
    EXPECT_EQ(resultLabel()->text(), "36");

    keyPress(Qt::Key_C, QStringLiteral("c"), Qt::ControlModifier);
    EXPECT_EQ(platform::Pasteboard::general().string(), "36");

    // The comma becomes a decimal point and backspace takes the 3 away, which leaves 7.5÷2=3.75 to
    // be stored. The x after "=" begins another line, which Escape discards, so two lines are
    // stored and not three.
    type(QStringLiteral("7,5/3\b2=x\x1b"));
    EXPECT_EQ(line(), "");
    EXPECT_EQ(resultLabel()->text(), "0");
    EXPECT_EQ(stored(), (QStringList{"12x3=36", "7.5÷2=3.75"}));
}

TEST_P(BothScreens, EveryButtonHasAnAccessibleNameAndTheResultIsReadOut) {
    for (const QAbstractButton* button : screen->view()->findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
    // The loop counts through the enumerators by value, so it covers the keys as long as they are
    // numbered from 0 without gaps and Backspace stays the last.
    for (int key = 0; key <= int(CalculatorKeys::Key::Backspace); ++key) {
        const auto which = CalculatorKeys::Key(key);
        auto* button = find<QAbstractButton>(CalculatorKeys::objectName(which));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->accessibleName(), CalculatorKeys::accessibleName(which));
    }
    type(QStringLiteral("6*7="));
    // Qt owns the returned interface, so it is not deleted here.
    QAccessibleInterface* result = QAccessible::queryAccessibleInterface(resultLabel());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->text(QAccessible::Name), "42");
    EXPECT_EQ(result->text(QAccessible::Description), "Result");
}

// Storing and listing a finished line take longer than a frame: by the time the line is stored,
// its result and the line ended by "=" are already drawn on the screen.
TEST_P(BothScreens, TheResultOfAnEqualIsOnScreenBeforeItsLineIsStored) {
    struct Seen {
        QString line;
        QString result;
        // The counts start at -1 so that one left unset cannot pass for 0, which means drawn as
        // expected.
        int lineDrawnOtherwise = -1;
        int resultDrawnOtherwise = -1;
    };
    std::optional<Seen> seen;
    int token = 0;
    // The observer looks at the screen from inside the notification, since a check after typing
    // would also pass if the drawing came late. The address of token identifies the observer and
    // has to be the same at removal.
    platform::NotificationCenter::defaultCenter().addObserver(
        &token, kComputeHistoryDidChangeNotification, [&](const platform::Notification&) {
            auto* typed = find<QLabel>(QStringLiteral("formulaLine"));
            seen = Seen{typed->text(), resultLabel()->text(), pixelsDrawnOtherwise(typed),
                        pixelsDrawnOtherwise(resultLabel())};
        });
    typeIntoWindow(window.get(), QStringLiteral("5+"));
    // The pressed look of "+" ends and the pending painting is done before "=" is typed, so what
    // the observer compares is the effect of "=" alone.
    clock->advance(CalculatorKeyboard::kPressedSeconds);
    QCoreApplication::processEvents();
    ASSERT_EQ(resultLabel()->text(), "5");
    // An "=" after an open operator takes the shown result as the second operand: "5+" showing 5
    // becomes 5+5=10.
    typeIntoWindow(window.get(), QStringLiteral("\n"));
    platform::NotificationCenter::defaultCenter().removeObserver(&token);
    ASSERT_TRUE(seen.has_value()) << "the line is stored";
    EXPECT_EQ(seen->line, "5+5=");
    EXPECT_EQ(seen->result, "10");
    EXPECT_EQ(seen->lineDrawnOtherwise, 0);
    EXPECT_EQ(seen->resultDrawnOtherwise, 0);
    EXPECT_EQ(stored(), QStringList{"5+5=10"});
}

// A 24-digit result is drawn whole, or as its leading digits and exponent, within the label, at
// the window's size and in a window too narrow for it.
TEST_P(BothScreens, ALongResultIsWhollyDrawnOrVisiblyShortened) {
    type(QStringLiteral("123456789012345678901234"));
    platform::Label* result = resultLabel();
    ASSERT_EQ(result->text().size(), 24);
    for (const int width : {platform::Window::kPhoneSize.width(), 160}) {
        SCOPED_TRACE(width);
        window->resize(width, window->height());
        clock->advance(0);
        const QString shown = result->displayedText();
        EXPECT_LE(result->displayedTextWidth(), result->contentsRect().width());
        expectDrawnAsItsNumber(result);
        // The phone width may show either form, so shortening is demanded at 160 alone.
        if (width == 160) {
            EXPECT_NE(shown, result->text()) << "too narrow for 24 digits";
        }
    }
}

// Typing is using the calculator: the idle time that lets the rating ask come up starts again
// with every typed key, as it does with every tap.
TEST_P(BothScreens, TypedKeysCountAsTouchesForTheIdleTime) {
    QVTimeApplication application;
    KelvorQVSettingsAppConfig::shareInstance().initParluneInfoForRate();
    Plaudo::sharedInstance().setFirstUsed(clock->now().addDays(-30));
    Plaudo::sharedInstance().setUsesCount(100);
    // The other conditions for the ask are met here, 30 days since first use and 100 uses, so that
    // the idle time is what decides below. Without this check the later "not asked" could pass for
    // the wrong reason.
    ASSERT_TRUE(KelvorQVSettingsAppConfig::shareInstance().shouldPromptForRatingIgnoreEvent());
    const auto asked = [] { return QVRateForAskManager::shareInstance().haveAskForRate(); };

    platform::SyntheticTouch::tap(find(QStringLiteral("key_1")));
    // A key a second: three results stand before ten seconds have passed since the tap.
    for (const QChar key : QStringLiteral("+2\n*3\n*4\n*5\n*6\n")) {
        clock->advance(1);
        typeIntoWindow(window.get(), key);
    }
    // An operator after a result goes on from it: 1+2=3, 3x3=9, 9x4=36, 36x5=180 and 180x6=1080
    // make five lines in 15 seconds.
    EXPECT_EQ(stored().size(), 5);
    EXPECT_FALSE(asked()) << "nothing asks while the person types";
    // The wait is counted from the last typed Enter. Stopping a tenth of a second short and then
    // adding it pins the ask to the full timeout.
    clock->advance(QVTimeApplication::kIdleTimeoutSeconds - 0.1);
    EXPECT_FALSE(asked());
    clock->advance(0.1);
    EXPECT_TRUE(asked()) << "the ask comes once the typing stopped";
}

// Both screens in German, with the controls found by what a screen reader calls them.
class BothScreensInGerman : public KeyboardScreenTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        KeyboardScreenTest::SetUp();
        setLanguage(QStringLiteral("de"));
        // The bundle is reset after the language is set and before the screen is built, so that
        // the screen's texts are looked up in German.
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
        showCalculator(GetParam());
    }
    // The reset comes after the base teardown, so that a German bundle used by this test does not
    // carry over to the next.
    void TearDown() override {
        KeyboardScreenTest::TearDown();
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
    }

    // Gives an empty name when nothing has the focus, so callers can compare without a null check.
    static QString focusName() {
        const QWidget* focused = QApplication::focusWidget();
        return focused ? focused->accessibleName() : QString();
    }
};

// Where the person moved the keyboard focus onto a control, by Tab or with a screen reader,
// Enter and Space press that control; a click on the screen takes the focus back from the
// controls, and Enter is "=" again.
TEST_P(BothScreensInGerman, EnterAndSpacePressTheControlThePersonMovedTo) {
    // In each row the line tells which control was pressed: opening the settings leaves "7+"
    // alone, while clearing empties it.
    const struct {
        const char* control;
        bool byScreenReader;
        const char* key;
        const char* line;
        bool opensSettings;
    } cases[] = {
        {"Einstellungen", false, "\n", "7+", true},
        {"Alles löschen", false, " ", "", false},
        {"Alles löschen", true, "\n", "", false},
        {"Einstellungen", true, " ", "7+", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + (c.byScreenReader ? " (screen reader) " : " (Tab) ") +
                     (c.key[0] == '\n' ? "Enter" : "Space"));
        // Escape clears what the previous row left. The literal is split because a hex escape
        // takes in as many hex digits as follow, so "\x1b7" would be read as one character.
        typeIntoWindow(window.get(), QStringLiteral("\x1b"
                                                    "7+"));
        const QString control = QString::fromUtf8(c.control);
        if (c.byScreenReader) {
            QWidget* target = controlNamed(screen->view(), control);
            ASSERT_NE(target, nullptr);
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(target);
            ASSERT_TRUE(reader && reader->actionInterface());
            // Moves the focus through the accessibility interface, without a key or mouse event
            // that the program could take as a hint.
            reader->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        } else {
            // The limit of 40 Tabs lets an unreachable control fail at the check below instead of
            // looping forever.
            for (int i = 0; i < 40 && focusName() != control; ++i)
                typeIntoWindow(window.get(), QStringLiteral("\t"));
        }
        ASSERT_EQ(focusName(), control);
        typeIntoWindow(window.get(), QString::fromLatin1(c.key));
        clock->advance(1);
        EXPECT_EQ(line(), c.line);
        // Had Enter still meant "=", "7+" would have been completed to 7+7=14 and stored.
        EXPECT_EQ(stored(), QStringList{});
        EXPECT_EQ(screen->presentedViewController() != nullptr, c.opensSettings);
        if (c.opensSettings) {
            // With the settings open, Escape closes them and the focus has to return to where it
            // was.
            typeIntoWindow(window.get(), QStringLiteral("\x1b"));
            clock->advance(1);
            EXPECT_EQ(screen->presentedViewController(), nullptr);
            EXPECT_EQ(focusName(), control) << "back on the control that opened them";
        }
    }

    typeIntoWindow(window.get(), QStringLiteral("\x1b"
                                                "1+"));
    QWidget* two = controlNamed(screen->view(), QStringLiteral("2"));
    ASSERT_NE(two, nullptr);
    // The click goes to the native window at the key's mapped position, so it travels the way of a
    // real click and takes the focus from the control reached by Tab or screen reader.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      two->mapTo(window.get(), two->rect().center()));
    EXPECT_EQ(focusName(), "Eingabe") << "the typed line";
    typeIntoWindow(window.get(), QStringLiteral("\n"));
    EXPECT_EQ(stored(), QStringList{"1+2=3"});
}

INSTANTIATE_TEST_SUITE_P(ColourSkinAndThemed, BothScreensInGerman, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Themed" : "ColourSkin"; });

// The themed screen's keypad slid down out of sight: typed keys still go into the line, and the
// keypad stays down until its move-up button brings it back.
class ThemedScreen : public BothScreens {};

TEST_P(ThemedScreen, TheKeyboardWorksWhileTheKeypadIsSlidAway) {
    // Checks that the parameter really gave the themed screen, which alone has the sliding keypad
    // used here.
    auto* themed = dynamic_cast<OXLOClassicCalcViewController*>(screen.get());
    ASSERT_NE(themed, nullptr);
    themed->historyButton()->click();
    clock->advance(OXLOClassicCalcViewController::kKeyboardSlideSeconds);
    ASSERT_FALSE(themed->keyboardView()->isVisible());

    type(QStringLiteral("2+3\n"));
    EXPECT_EQ(line(), "2+3=");
    EXPECT_EQ(resultLabel()->text(), "5");
    EXPECT_EQ(stored(), QStringList{"2+3=5"});
    // The typed keys' pressed look ends while the keypad is hidden, and that must not bring the
    // keypad back.
    clock->advance(CalculatorKeyboard::kPressedSeconds);
    EXPECT_TRUE(themed->isKeyboardViewMovedDown());
    EXPECT_FALSE(themed->keyboardView()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(ColourSkinAndThemed, BothScreens, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Themed" : "ColourSkin"; });
// The suite inherits its parameter from BothScreens but needs the themed screen, so it is
// instantiated with true alone.
INSTANTIATE_TEST_SUITE_P(Themed, ThemedScreen, ::testing::Values(true));

} // namespace
