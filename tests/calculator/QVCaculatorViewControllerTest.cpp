/*
 * Exercises the colour-skin calculator screen as a person meets it: keys are pressed by name, the
 * window is resized, notifications are posted and the manual clock is moved, then the display, the
 * colours, the layout and the list are checked. Two tests damage the history file, one before the
 * launch and one to be met while scrolling, and compare the list with the rows that can still be
 * read. IdleRatingAsk adds the idle time-out, whose outcome is the event count of a shared object.
 * Settings made before showScreen() are the ones the screen comes up with.
 */
#include "CalculatorScreenFixture.h"
#include "calculator/CalculatorNotifications.h"
#include "calculator/history/DBRecordHelper.h"
#include "calculator/history/HistoryStoreFixture.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/SyntheticTouch.h"
#include "shell/QVSettingsViewController.h"

namespace {

using ColourSkinScreen = CalculatorScreenTest;

TEST_F(ColourSkinScreen, KeyClicksUpdateTheLineTheResultAndTheList) {
    auto screen = showScreen();
    EXPECT_EQ(result(*screen), "0");
    EXPECT_EQ(line(*screen), "");

    // Keys are separated by blanks because some have longer names, such as BS for backspace and
    // AC.
    press(*screen, "1 2 + 3 x");
    EXPECT_EQ(line(*screen), "12+3x");
    EXPECT_EQ(result(*screen), "15") << "the trailing operator is left out";
    // The 4 is taken back before the 2, leaving 12+3x2. The multiplication binds first, so the
    // result is 12+6=18.
    press(*screen, "4 BS 2 =");
    EXPECT_EQ(line(*screen), "12+3x2=");
    EXPECT_EQ(result(*screen), "18");
    EXPECT_EQ(listed(*screen), QStringList{"12+3x2=18"});
    EXPECT_EQ(screen->historyTableView()->numberOfRowsInSection(0), 1);

    // The equals key closes the open bracket, so the row is stored as "(1÷0)=Error".
    press(*screen, "( 1 ÷ 0 =");
    EXPECT_EQ(result(*screen), "Error");
    // The point brings its own leading zero, and the percent key also finishes the line: 0.5
    // divided by 100 is 0.005.
    press(*screen, "AC . 5 %");
    EXPECT_EQ(line(*screen), "0.5%=");
    EXPECT_EQ(result(*screen), "0.005");
    EXPECT_EQ(listed(*screen), (QStringList{"12+3x2=18", "(1÷0)=Error", "0.5%=0.005"}));

    // A later screen lists what the first one stored.
    EXPECT_EQ(listed(*showScreen()), listed(*screen));
}

TEST_F(ColourSkinScreen, SkinColoursKeysDisplayAndRowsAndFollowsAChangeOnReappearing) {
    QVSkinUtil::selectSkinType(5);
    auto screen = showScreen();
    // Stores one row, so the check has a cell to look at, and leaves "1+" typed, which must
    // survive the change of skin.
    press(*screen, "7 x 6 = 1 +");
    auto* seven = named<VCButton>(*screen, "key_7");
    auto* plus = named<VCButton>(*screen, "key_plus");
    // The two button pointers are taken once, so the second call shows that the same buttons were
    // recoloured, not replaced. Expected colours come from QVSkinUtil for the skin asked about.
    const auto check = [&](qint64 skin) {
        EXPECT_EQ(screen->skinType(), skin);
        EXPECT_EQ(seven->backgroundColor(), QVSkinUtil::numberButtonsBackgroundColorForType(skin));
        EXPECT_EQ(seven->backgroundColorForState(platform::Button::Highlighted),
                  QVSkinUtil::numberButtonsHighlightBackgroundColorForType(skin));
        EXPECT_EQ(plus->backgroundColor(), QVSkinUtil::operateButtonsBackgroundColorForType(skin));
        EXPECT_EQ(plus->titleColor(), QVSkinUtil::operateButtonsTitleColorForType(skin));
        EXPECT_EQ(platform::View::backgroundColor(screen->keyboardView()),
                  QVSkinUtil::keyboardBackgroundColorForType(skin));
        EXPECT_EQ(platform::View::backgroundColor(screen->view()),
                  QVSkinUtil::topInputFormulaViewColorForType(skin));
        EXPECT_EQ(screen->inputTextView()->textColor(), QVSkinUtil::inputTextColorForType(skin));
        EXPECT_EQ(screen->resultLabel()->textColor(), QVSkinUtil::resultTextColorForType(skin));
        auto* row = static_cast<QVHistoryTableViewCell*>(
            screen->historyTableView()->cellForRowAtIndexPath({0, 0}));
        // A failed ASSERT in a lambda leaves the lambda, not the test; it protects the cell access
        // that follows.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->formulaLabel()->textColor(), QVSkinUtil::inputTextColorForType(skin));
        EXPECT_DOUBLE_EQ(seven->font().pointSizeF(),
                         QVSkinUtil::buttonContentTitleFontForType(skin).pointSizeF());
    };
    check(5);

    // Another skin picked elsewhere while this screen stays in place.
    QVSkinUtil::selectSkinType(1);
    // Going out of view must not apply the new skin, so the old one is checked once more. The
    // change is picked up when the screen appears again.
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    check(5);
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    check(1);
    EXPECT_EQ(line(*screen), "1+") << "the typed line survives";
}

TEST_F(ColourSkinScreen, ContentMakesRoomForTheBannerAndTheLineEndsBeforeBackspace) {
    auto screen = showScreen();
    QWidget* content = screen->contentView();
    // The lowest edge the content may reach: the height of the view less the bottom safe area. A
    // banner of 50 takes exactly that much more, and setting it back to 0 returns the room.
    const int bottomInset = screen->view()->height() - screen->safeAreaInsets().bottom();
    EXPECT_EQ(content->geometry().bottom() + 1, bottomInset) << "no banner while ads are off";
    screen->setBannerAdViewHeight(50);
    EXPECT_EQ(content->geometry().bottom() + 1, bottomInset - 50);
    screen->setBannerAdViewHeight(0);
    EXPECT_EQ(content->geometry().bottom() + 1, bottomInset);

    // Starts in landscape and ends in portrait, so a layout left over from an earlier size would
    // show.
    for (const QSize size : {platform::Window::kPhoneSize.transposed(), QSize(500, 700),
                             platform::Window::kPhoneSize}) {
        window->resize(size);
        const QRect line = screen->inputTextView()->geometry();
        EXPECT_EQ(line.left(), 8);
        // right() is the last pixel inside the rectangle, so one is added to get the edge, which
        // must stop 8 short of the backspace button.
        EXPECT_EQ(line.right() + 1, screen->inputDeleteButton()->x() - 8) << size.width();
        EXPECT_EQ(line.height(), screen->inputFormulaView()->height());
        for (VCButton* key : screen->keyButtons())
            EXPECT_TRUE(screen->keyboardView()->rect().contains(key->geometry()))
                << key->objectName().toStdString();
    }
}

// The backspace and settings icons are tinted only for sizes the screen is laid out at in its
// window: each is in the typed line's colour and takes its share of its button, at every size.
TEST_F(ColourSkinScreen, IconsTakeTheLineColourAndTheirShareOfTheButtonAtEachWindowSize) {
    QVSkinUtil::selectSkinType(5);
    auto screen = showScreen();
    const QColor lineColour = QVSkinUtil::inputTextColorForType(5);
    const auto check = [&](platform::Button* button, const char* which) {
        const platform::Image icon = button->image();
        ASSERT_FALSE(icon.isNull()) << which;
        // Made at three device pixels a point, so within a third of a point.
        EXPECT_NEAR(icon.size().width(), button->height() * 0.55, 0.34) << which;
        const QImage pixels = icon.pixmap({}, 1).toImage();
        int inked = 0;
        // Counts and compares the fully opaque pixels. Those on the edge of a shape are partly
        // transparent and need not carry the exact colour.
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if (const QColor pixel = pixels.pixelColor(x, y); pixel.alpha() == 255) {
                    ++inked;
                    EXPECT_EQ(pixel.rgb(), lineColour.rgb()) << which << " at " << x << "," << y;
                }
        // A blank icon would pass the colour comparison without a single pixel being looked at, so
        // some ink is required.
        EXPECT_GT(inked, 0) << which;
    };
    for (const QSize size : {platform::Window::kPhoneSize, QSize(500, 700),
                             platform::Window::kPhoneSize.transposed()}) {
        window->resize(size);
        check(screen->inputDeleteButton(), "backspace");
        check(screen->settingButton(), "settings");
    }
}

TEST_F(ColourSkinScreen, AnswersRotationAndBannerQuestions) {
    auto screen = showScreen();
    EXPECT_TRUE(screen->shouldAutorotate());
    EXPECT_EQ(screen->supportedInterfaceOrientations(), platform::kOrientationMaskAll);
    EXPECT_EQ(screen->preferredInterfaceOrientationForPresentation(),
              platform::InterfaceOrientation::Portrait);
    // The preferred orientation follows the shape of the window: portrait before this resize,
    // landscape after it.
    window->resize(platform::Window::kPhoneSize.transposed());
    EXPECT_TRUE(platform::isLandscape(screen->preferredInterfaceOrientationForPresentation()));
    EXPECT_TRUE(screen->needLoadAndShowParluneBannerView());
    EXPECT_FLOAT_EQ(float(screen->secondsOfDelayLoadingBannerAdView()), 0.8f);
}

TEST_F(ColourSkinScreen, SettingsKeyPresentsTheSettingsFullScreenInTheirOwnNavigation) {
    auto screen = showScreen();
    EXPECT_EQ(screen->settingButton()->accessibleName(), "Settings");
    platform::SyntheticTouch::tap(screen->settingButton());
    // The presentation is completed by the clock, so the controller on top is looked up after time
    // has moved.
    clock->advance(1);
    const auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(
        screen->presentedViewController());
    ASSERT_NE(navigation, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<QVSettingsViewController>(navigation->topViewController()),
              nullptr);
    EXPECT_EQ(navigation->modalPresentationStyle(),
              platform::ViewController::ModalPresentationStyle::FullScreen);
    // Takes the settings down without animation and lets that finish before the fixture is torn
    // down.
    screen->dismiss(false);
    clock->advance(1);
}

TEST_F(ColourSkinScreen, OfflineTipStandsNearTheBottomForThreeSeconds) {
    auto screen = showScreen();
    screen->showTipViewWithMessage("tip");
    auto* tip = screen->view()->findChild<platform::ProgressHUD*>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->detailsLabel()->text(), "tip");
    // Half the height of the view less 150, so the offset grows with the view: a height of 800
    // gives 250.
    EXPECT_EQ(tip->offset(), QPointF(0, screen->view()->height() * 0.5 - 150));
    EXPECT_EQ(tip->contentColor(), QColor(Qt::black));
    // At 2.9 seconds the tip must still be there. One more second passes the three-second mark and
    // leaves time for its removal.
    clock->advance(2.9);
    EXPECT_NE(screen->view()->findChild<platform::ProgressHUD*>(), nullptr);
    clock->advance(1);
    EXPECT_EQ(screen->view()->findChild<platform::ProgressHUD*>(), nullptr);
}

// A damaged history file found at launch, with the person's language and number format German.
TEST_F(ColourSkinScreen, DamagedHistoryKeepsItsReadableRowsAndTellsHowManyOnce) {
    // Copies the current default locale so that it can be put back at the end; the default is
    // shared by the whole process.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    setLanguage(QStringLiteral("de-DE"));
    // Comes after the language is set, so that the texts looked up from here on are the German
    // ones.
    KelvorOxloLocalizeUtil::resetLocalizeBundle();
    const QString file = DBRecordHelper::sharedHelper().databasePath();
    const int rows = 3002;
    makeDatabase(file, rows, true);
    // Overwrites 3000 bytes in the middle of the file, before the screen first opens it.
    damageBytes(file, QFileInfo(file).size() / 2, 3000);
    // Counts the surviving rows separately from the screen, so the expected number does not come
    // from the code under test.
    const int readable = rowsReadableByKey(file, rows);
    // The two bounds make sure that the damage hit some rows and left most. A count above 2800
    // also has four digits, so the message check shows that the number is written without a German
    // group separator.
    ASSERT_GT(readable, 2800);
    ASSERT_LT(readable, rows);

    auto screen = showScreen();
    auto* tip = screen->view()->findChild<platform::ProgressHUD*>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->detailsLabel()->text(),
              QStringLiteral("Die Verlaufsdatei war beschädigt und wurde beiseitegelegt. In den "
                             "neuen Verlauf übernommene Rechnungen: %1")
                  .arg(QString::number(readable)));
    EXPECT_EQ(screen->historyTableView()->numberOfRowsInSection(0), readable);
    // Goes past the three seconds of the tip, so a tip found later could only be a new one.
    clock->advance(4);

    press(*screen, "1 + 2 =");
    EXPECT_EQ(screen->historyTableView()->numberOfRowsInSection(0), readable + 1);
    EXPECT_EQ(listed(*screen).last(), "1+2=3");
    EXPECT_EQ(screen->view()->findChild<platform::ProgressHUD*>(), nullptr) << "told once";
    // A later screen reads the rows again, which shows that the new line was stored with the
    // rescued ones.
    EXPECT_EQ(listed(*showScreen()).size(), readable + 1);

    QLocale::setDefault(before);
    KelvorOxloLocalizeUtil::resetLocalizeBundle();
}

// Damage met after launch, on a page of rows the list reads only once it is scrolled to them:
// the file goes aside there, and the list then shows the rows the new file kept.
TEST_F(ColourSkinScreen, DamageMetWhileScrollingLeavesTheListWithTheRowsKept) {
    const QString file = DBRecordHelper::sharedHelper().databasePath();
    const int rows = 3000;
    makeDatabase(file, rows, true);
    // Made complete as this version makes it, the file tells its count without a scan; then the
    // store lets go of it, as at the end of a launch.
    ASSERT_TRUE(ComputeHistory::createTableIfNeeded());
    closeHistoryFile(dir.path());
    // The damage is done once the file is complete and closed, so the count of rows is still
    // intact when the screen opens it.
    damageBytes(file, QFileInfo(file).size() / 2, 3000);
    const int readable = rowsReadableByKey(file, rows);
    ASSERT_LT(readable, rows);

    auto screen = showScreen();
    platform::TableView* list = screen->historyTableView();
    ASSERT_EQ(list->numberOfRowsInSection(0), rows) << "the launch does not meet the damage";
    // Walks from the newest row towards the oldest, 20 rows at a time. A change in the number of
    // rows tells that the damaged page was read and the file replaced, and ends the walk.
    for (int row = rows - 1; row >= 0 && list->numberOfRowsInSection(0) == rows; row -= 20) {
        list->scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::Middle, false);
        clock->advance(1);
    }
    ASSERT_EQ(list->numberOfRowsInSection(0), readable);
    // The store's own answer, oldest first, is the reference for what the list must show at each
    // position.
    const QList<ComputeHistory> kept =
        ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0});
    ASSERT_EQ(kept.size(), readable);
    // Samples the list at intervals of 97: with 2900 rows kept, 30 of them are compared.
    for (int row = 0; row < readable; row += 97) {
        list->scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::Middle, false);
        auto* cell = static_cast<QVHistoryTableViewCell*>(list->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->formulaLabel()->text(), kept.at(row).caculationFormula()) << row;
    }
}

// The idle time-out asks once per launch, after more than two calculations and only when the
// rating rules would prompt regardless of events.
class IdleRatingAsk : public ColourSkinScreen {
protected:
    static void timeOut() {
        platform::NotificationCenter::defaultCenter().post(kApplicationDidTimeoutNotification);
    }
    // The tests read the ask from this count: a logged event raises it by one.
    quint64 events() const { return Plaudo::sharedInstance().eventCount(); }
};

TEST_F(IdleRatingAsk, NeedsThreeCalculations) {
    auto screen = showScreen();
    // Two finished lines, one short of the three that are needed.
    press(*screen, "1 = 2 =");
    timeOut();
    clock->advance(1);
    EXPECT_EQ(events(), 0u);
    EXPECT_FALSE(QVRateForAskManager::shareInstance().haveAskForRate());
}

TEST_F(IdleRatingAsk, WaitsForTheRatingRules) {
    auto screen = showScreen();
    // Three calculations meet the first condition, so what holds the ask back here is the rating
    // rules alone.
    press(*screen, "1 = 2 = 3 =");
    ASSERT_FALSE(KelvorQVSettingsAppConfig::shareInstance().shouldPromptForRatingIgnoreEvent())
        << "the default thresholds hold a new user back";
    timeOut();
    clock->advance(1);
    EXPECT_EQ(events(), 0u);
    // The flag marks the ask as used up for this launch, so it must stay unset when nothing was
    // asked.
    EXPECT_FALSE(QVRateForAskManager::shareInstance().haveAskForRate())
        << "a later time-out may still ask";
}

TEST_F(IdleRatingAsk, LogsOneEventPerLaunchOnTheMainQueue) {
    KelvorQVSettingsAppConfig::shareInstance().initParluneInfoForRate();
    Plaudo& plaudo = Plaudo::sharedInstance();
    // A first use 30 days back and 100 uses satisfy the rating rules, which is confirmed before
    // the screen is shown.
    plaudo.setFirstUsed(clock->now().addDays(-30));
    plaudo.setUsesCount(100);
    ASSERT_TRUE(KelvorQVSettingsAppConfig::shareInstance().shouldPromptForRatingIgnoreEvent());
    auto screen = showScreen();
    press(*screen, "1 = 2 = 3 =");
    timeOut();
    // The flag is set at once while the event waits for the main queue. A second time-out
    // therefore finds the flag set and adds nothing, even though the conditions still hold.
    EXPECT_EQ(events(), 0u) << "queued, not logged at once";
    EXPECT_TRUE(QVRateForAskManager::shareInstance().haveAskForRate());
    clock->advance(0.1);
    EXPECT_EQ(events(), 1u);
    timeOut();
    clock->advance(1);
    EXPECT_EQ(events(), 1u);
}

TEST_F(IdleRatingAsk, AScreenThatIsGoneNoLongerListens) {
    showScreen();
    // The screen returned above was not kept, so taking it out of the window removes the hold the
    // test knows of.
    window->setRootViewController(nullptr);
    clock->advance(1);
    // Sets the count directly because there is no screen left to type on; 5 is past the required
    // two.
    QVRateForAskManager::shareInstance().setCalculationCount(5);
    timeOut();
    clock->advance(1);
    EXPECT_EQ(events(), 0u);
}

} // namespace
