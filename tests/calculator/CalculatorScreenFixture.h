/*
 * Sets up a calculator window for a test and takes it down again, with helpers that click its
 * keys, read its line, result and history, and work a history row's action sheet. The rating and
 * usage singletons outlive a test, so they are replaced by new ones before and after it. A test
 * calls showScreen first and hands the returned screen to the helpers; tapRow then yields the
 * sheet that choose acts on.
 */
#pragma once

#include "calculator/QVCaculatorViewController.h"
#include "calculator/QVCalculatorInputModel.h"
#include "calculator/QVHistoryTableViewCell.h"
#include "calculator/sound/SoundTestSupport.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/Plaudo.h"
#include "shell/QVRateForAskManager.h"

#include <QAbstractButton>

// A shown phone window on a fresh data folder and manual clock, ads off, the rating counters of
// a new launch, and helpers to reach the colour-skin screen's widgets by their object names.
class CalculatorScreenTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        KelvorQVSettingsAppConfig::shareInstance().setShouldShowAdvertiseParluneCheckBlock(
            [] { return false; });
        QVRateForAskManager::shareInstance() = QVRateForAskManager();
        Plaudo::sharedInstance() = Plaudo();
        window = std::make_unique<platform::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The window goes first, while the clock and the singletons are still there for its
        // destructors. The second that follows lets delayed work run out before the base fixture
        // is taken down.
        window.reset();
        clock->advance(1);
        KelvorQVSettingsAppConfig::shareInstance().setShouldShowAdvertiseParluneCheckBlock({});
        QVRateForAskManager::shareInstance() = QVRateForAskManager();
        Plaudo::sharedInstance() = Plaudo();
        SoundTest::TearDown();
    }

    // A new colour-skin screen as the window's root.
    std::shared_ptr<QVCaculatorViewController> showScreen() {
        // The caller shares ownership with the window, so the screen stays valid in the test even
        // if the window gets another root.
        auto screen = std::make_shared<QVCaculatorViewController>();
        window->setRootViewController(screen);
        return screen;
    }

    // A missing widget is recorded as a failure without ending the test, and the caller gets
    // nullptr.
    template <class T = QWidget>
    static T* named(QVCaculatorViewController& screen, const char* name) {
        T* found = screen.view()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Clicks the keys named in `keys`, separated by blanks: digits, ".", "+", "-", "x", "÷",
    // "(", ")", "%", "=", "AC" and "BS".
    static void press(QVCaculatorViewController& screen, const QString& keys) {
        // Names not in the table are used as they are: "1 2 x 3" clicks key_1, key_2, key_multiply
        // and key_3. Digits need blanks between them, since "12" would look for key_12.
        static const QHash<QString, QString> names{
            {"+", "plus"},  {"-", "minus"}, {"x", "multiply"}, {"÷", "divide"}, {"=", "equal"},
            {".", "point"}, {"(", "open"},  {")", "close"},    {"%", "percent"}};
        for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
            const QString name = QStringLiteral("key_") + names.value(key, key);
            if (auto* button = named<QAbstractButton>(screen, name.toLatin1().constData()))
                button->click();
        }
    }
    static QString line(QVCaculatorViewController& screen) {
        return named<QLabel>(screen, "formulaLine")->text();
    }
    static QString result(QVCaculatorViewController& screen) {
        return named<QLabel>(screen, "resultLabel")->text();
    }
    static QStringList listed(QVCaculatorViewController& screen) {
        QStringList rows;
        for (const ComputeHistory& row : screen.historys())
            rows.append(row.caculationFormula());
        return rows;
    }

    // The action sheet of a history row, and one of its actions by its key.
    std::shared_ptr<platform::AlertController> tapRow(QVCaculatorViewController& screen, int row) {
        screen.didSelectRowAtIndexPath(screen.historyTableView(), {0, row});
        // The result is null when nothing, or something other than an alert, is presented; choose
        // checks for that.
        return std::dynamic_pointer_cast<platform::AlertController>(
            screen.presentedViewController());
    }
    void choose(const std::shared_ptr<platform::AlertController>& sheet, const char* key) {
        ASSERT_NE(sheet, nullptr);
        // The sheet shows translated titles, so the key is translated the same way before
        // comparing.
        const QString title = KelvorOxloLocalizeUtil::localizedStringForKey(key, key);
        for (int i = 0; i < sheet->actions().size(); ++i)
            if (sheet->actions()[i].title == title) {
                sheet->chooseAction(i);
                clock->advance(1);
                // Leaves at the first match, so the failure below is reached when no title fits.
                return;
            }
        ADD_FAILURE() << "no action " << key;
    }

    std::unique_ptr<platform::Window> window;
};
