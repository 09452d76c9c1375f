/*
 * Walks through the calculator's settings by keyboard: opening rows, going back, choosing a skin,
 * choosing a sound and moving the speech rate. The fixture opens the settings with one mouse
 * click, and each key after that goes to the window and is followed by a clock step. The tests
 * then look at which widget has the focus, how many screens the settings' navigation holds, and
 * what was stored. Focus carries over from one key to the next, so the order of the keys in a test
 * matters.
 */
#include "CalculatorScreenFixture.h"
#include "calculator/history/HistoryRecycleBinViewController.h"
#include "calculator/sound/QVSoundManager.h"
#include "calculator/sound/QVSoundSpeedTableViewCell.h"
#include "calculator/sound/QVSounds.h"
#include "calculator/sound/QVSoundsViewController.h"
#include "calculator/themes/QVSkinTypesViewController.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableViewCell.h"

#include <QApplication>
#include <QTest>

namespace {

// The colour-skin calculator in the window with its settings opened by a click; from there on
// only keys, delivered to the window as a keyboard delivers them.
class KeyboardPaths : public CalculatorScreenTest {
protected:
    void SetUp() override {
        CalculatorScreenTest::SetUp();
        QVSkinUtil::selectSkinType(0);
        screen = showScreen();
        // The window's activation arrives as an event, and without an active window no widget has
        // the keyboard focus.
        QCoreApplication::processEvents();
        clock->advance(1);
        QTest::mouseClick(screen->settingButton(), Qt::LeftButton);
        clock->advance(1);
        settings = std::dynamic_pointer_cast<platform::NavigationController>(
            screen->presentedViewController());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use settings
        // without checking it for null.
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        settings.reset();
        screen.reset();
        // The sound manager outlives the test; the speed moved by keys goes back.
        QVSoundManager::shareInstance().setSpeedRate(
            float(QVSoundSpeedTableViewCell::kDefaultSpeed));
        CalculatorScreenTest::TearDown();
    }

    void keys(std::initializer_list<Qt::Key> presses) {
        for (const Qt::Key key : presses) {
            // The key is given to the native window and not to a widget, so Qt itself finds the
            // focused widget. The clock step lets a screen change take effect before the next key.
            QTest::keyClick(window->windowHandle(), key);
            clock->advance(1);
        }
    }
    static QString focusedRowText() {
        // With no focus, or with the focus on something other than a table row, this gives an
        // empty string, so a comparison with a row's name fails without a crash.
        auto* row = qobject_cast<platform::TableViewCell*>(QApplication::focusWidget());
        return row ? row->texts().value(0) : QString();
    }

    std::shared_ptr<QVCaculatorViewController> screen;
    std::shared_ptr<platform::NavigationController> settings;
};

TEST_F(KeyboardPaths, ArrowsAndEnterOpenARowsScreenAndEscapeGoesBackThenCloses) {
    using Top = std::shared_ptr<platform::ViewController>;
    // Each path starts on the row the one before came back to.
    const struct {
        // The last path presses Up three times although Sounds is only two rows above Change skin:
        // the extra press has to leave the focus on the first row.
        std::initializer_list<Qt::Key> keys;
        const char* row;
        std::function<bool(const Top&)> opened;
    } paths[] = {
        {{Qt::Key_Return},
         "Sounds",
         [](const Top& top) {
             return bool(std::dynamic_pointer_cast<QVSoundsViewController>(top));
         }},
        {{Qt::Key_Down, Qt::Key_Space},
         "History record",
         [](const Top& top) {
             return bool(std::dynamic_pointer_cast<HistoryRecycleBinViewController>(top));
         }},
        {{Qt::Key_Down, Qt::Key_Return},
         "Change skin",
         [](const Top& top) {
             return bool(std::dynamic_pointer_cast<QVSkinTypesViewController>(top));
         }},
        {{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Return},
         "Sounds",
         [](const Top& top) {
             return bool(std::dynamic_pointer_cast<QVSoundsViewController>(top));
         }},
    };
    EXPECT_EQ(focusedRowText(), "Sounds") << "the first row has the focus";
    for (const auto& path : paths) {
        SCOPED_TRACE(path.row);
        keys(path.keys);
        // Two screens are the settings list and the one just opened on top of it; Escape takes the
        // count back to one.
        ASSERT_EQ(settings->viewControllers().size(), 2u);
        EXPECT_TRUE(path.opened(settings->topViewController()));
        const QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused && focused->isVisible() && settings->view()->isAncestorOf(focused))
            << "the opened screen, or its bar when it has no control, has the focus";
        keys({Qt::Key_Escape});
        EXPECT_EQ(settings->viewControllers().size(), 1u) << "Escape goes back";
        EXPECT_EQ(focusedRowText(), path.row) << "to the row that opened the screen";
    }
    // With only the settings list left there is nothing to go back to, so the same key now closes
    // the settings.
    keys({Qt::Key_Escape});
    EXPECT_EQ(screen->presentedViewController(), nullptr) << "Escape closes the settings";
}

TEST_F(KeyboardPaths, ASkinChosenByArrowsAndEnterIsApplied) {
    keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    ASSERT_TRUE(
        std::dynamic_pointer_cast<QVSkinTypesViewController>(settings->topViewController()));
    // Two columns: 2 8 / 5 9 / 0 10 ... Right to 8, Down to 9, Left to 5.
    keys({Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Return});
    // The set-up selected skin 0, so 5 is a real change. The moves above reach 5 only if the focus
    // starts on the first cell, 2, and not on the selected skin.
    EXPECT_EQ(QVSkinUtil::selectedSkinType(), 5);
    EXPECT_EQ(settings->viewControllers().size(), 1u) << "choosing a skin goes back";
    keys({Qt::Key_Escape});
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(screen->skinType(), 5);
}

TEST_F(KeyboardPaths, ASoundChosenByKeysKeepsTheFocusAndTheRateMovesByAudibleSteps) {
    keys({Qt::Key_Return, Qt::Key_Down, Qt::Key_Space});
    EXPECT_EQ(QVSounds::selectedSound(), QVSounds::soundsTypes().at(1));
    EXPECT_EQ(focusedRowText(), "Da Da") << "the list is redrawn around the focused row";

    const QString speed = QStringLiteral("speedSlider");
    // The loop also ends when the focus is lost or leaves the Sounds screen; the cast below then
    // gives null and the assertion reports it.
    while (QApplication::focusWidget() && QApplication::focusWidget()->objectName() != speed &&
           settings->topViewController()->view()->isAncestorOf(QApplication::focusWidget()))
        keys({Qt::Key_Tab});
    auto* slider = qobject_cast<platform::Slider*>(QApplication::focusWidget());
    ASSERT_NE(slider, nullptr) << "Tab reaches the speech rate";
    ASSERT_DOUBLE_EQ(slider->floatValue(), QVSoundSpeedTableViewCell::kDefaultSpeed);
    keys({Qt::Key_Right});
    // An arrow key moves the rate by 0.05, so two steps to the left take 1.05 to 0.95.
    EXPECT_NEAR(slider->floatValue(), 1.05, 1e-9);
    keys({Qt::Key_Left, Qt::Key_Left});
    EXPECT_NEAR(slider->floatValue(), 0.95, 1e-9);
    keys({Qt::Key_PageUp});
    // Page Up moves by 0.25, five arrow steps: 0.95 becomes 1.2.
    EXPECT_NEAR(slider->floatValue(), 1.2, 1e-9);
    // A float holds 1.2 only to within about 5e-8, so the stored rate gets a wider tolerance than
    // the slider's own value.
    EXPECT_NEAR(QVSoundManager::storedSpeedRate(), 1.2, 1e-6);
}

} // namespace
