/*
 * The sound settings screen is worked here as a user would work it: a window holds a navigation
 * stack, the screen is pushed on it, rows are tapped by synthetic touches, and the slider and the
 * reset button are operated directly. The effects are read in the stored settings, in the check
 * mark of the list and in the events sent to the audio output. Pushing, popping and closing an
 * alert are each followed by a step of the manual clock, so that timed work is done before the
 * test goes on.
 */
#include "calculator/sound/QVSoundsViewController.h"

#include "SoundTestSupport.h"
#include "calculator/sound/QVSoundManager.h"
#include "calculator/sound/QVSoundSpeedTableViewCell.h"
#include "calculator/sound/QVSounds.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SyntheticTouch.h"
#include "platform/ui/Window.h"
#include "shell/AppKelvorOxloLocalizeUtil.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/NSUserDefaults+Additions.h"

#include <cmath>
#include <limits>

using platform::TableViewCell;

namespace {

// The screen pushed on a navigation stack in a phone window.
class SoundsScreen : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The config is shared by the whole process, so this block must be cleared again in
        // TearDown, or later tests would keep using it.
        KelvorQVSettingsAppConfig::shareInstance().setShouldShowBannerAdBlock([] { return false; });
        window.makeKeyAndVisible();
        window.setRootViewController(navigation);
    }
    void TearDown() override {
        KelvorQVSettingsAppConfig::shareInstance().setShouldShowBannerAdBlock({});
        // Setting the speed writes to the settings at once, so it has to happen before the base
        // TearDown moves the data folder away from the test's own.
        QVSoundManager::shareInstance().setSpeedRate(1);
        SoundTest::TearDown();
    }

    std::shared_ptr<QVSoundsViewController> push() {
        auto screen = std::make_shared<QVSoundsViewController>();
        navigation->pushViewController(screen, false);
        clock->advance(1);
        return screen;
    }
    TableViewCell* row(QVSoundsViewController& screen, int index) {
        return screen.tableView()->cellForRowAtIndexPath({0, index});
    }
    // Null when the speed row is missing or holds another kind of cell.
    QVSoundSpeedTableViewCell* speedCell(QVSoundsViewController& screen) {
        return dynamic_cast<QVSoundSpeedTableViewCell*>(
            screen.tableView()->cellForRowAtIndexPath({1, 0}));
    }
    // The rows that carry the check mark.
    QList<int> checked(QVSoundsViewController& screen) {
        // Collecting all marked rows, rather than the first, makes a second mark or a missing one
        // show up as a mismatch.
        QList<int> rows;
        for (int i = 0; i < 5; ++i)
            if (row(screen, i)->accessoryType() == TableViewCell::AccessoryType::Checkmark)
                rows << i;
        return rows;
    }
    // The files played, leaving out stops.
    QByteArrayList filesPlayed() const {
        QByteArrayList files;
        for (const QByteArray& line : events->lines)
            if (line.contains("\"file\""))
                files << line;
        return files;
    }
    // Looks at the topmost presented controller; the cast gives null when that is not an alert,
    // which the tests read as "no alert shown".
    std::shared_ptr<platform::AlertController> alertShown() const {
        return std::dynamic_pointer_cast<platform::AlertController>(
            window.presentationChain().back());
    }

    platform::Window window;
    std::shared_ptr<platform::NavigationController> navigation =
        std::make_shared<platform::NavigationController>(
            std::make_shared<platform::ViewController>());
};

TEST_F(SoundsScreen, ListsTheFiveSoundsAndTheSpeedWithTheStoredChoice) {
    auto screen = push();
    // These are the English texts, which hold because the base fixture sets English as the first
    // language.
    const QStringList titles = {"Silent", "Da Da", "Dong Dong", "Piano sound", "Voice broadcast"};
    EXPECT_EQ(screen->sounds(), titles);
    ASSERT_EQ(screen->tableView()->numberOfSections(), 2);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 5);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 1);
    EXPECT_EQ(screen->titleForHeaderInSection(screen->tableView(), 0), "Sounds");
    EXPECT_EQ(screen->titleForHeaderInSection(screen->tableView(), 1), "Speech rate");
    EXPECT_EQ(screen->heightForRowAtIndexPath(screen->tableView(), {0, 2}), 44);
    EXPECT_EQ(screen->heightForRowAtIndexPath(screen->tableView(), {1, 0}), 95);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(row(*screen, i)->textLabel()->text(), titles[i]);
    EXPECT_EQ(checked(*screen), QList<int>{4}) << "speech when nothing is stored";
    QVSoundSpeedTableViewCell* speed = speedCell(*screen);
    ASSERT_NE(speed, nullptr);
    EXPECT_DOUBLE_EQ(speed->speedSlider()->floatValue(), 1.0);
    EXPECT_DOUBLE_EQ(speed->speedSlider()->minimumValue(), 0.5);
    EXPECT_DOUBLE_EQ(speed->speedSlider()->maximumValue(), 1.5);
    EXPECT_EQ(speed->resetButton()->text(), "Reset defaults");
}

TEST_F(SoundsScreen, ChoosingASoundStoresItAndPlaysItsSample) {
    // The sample of the speech row is a recorded English file, so it plays offline too, but the
    // alert about the network then appears besides. Silent plays nothing and raises no alert, even
    // offline.
    const struct {
        int row;
        bool online;
        qint64 stored;
        QByteArrayList played;
        bool alert;
    } cases[] = {
        {1, true, QVSoundTypeDada, {file("sounds/dada.mp3")}, false},
        {2, true, QVSoundTypeDongdong, {file("sounds/dongdong.mp3")}, false},
        {3, true, QVSoundTypePiano, {file("piano/P_1.mp3")}, false},
        {4, true, QVSoundTypeSpeech, {file("en.lproj/6.mp3")}, false},
        {4, false, QVSoundTypeSpeech, {file("en.lproj/6.mp3")}, true},
        {0, false, QVSoundTypeSilent, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << (c.online ? " online" : " offline"));
        setOnline(c.online);
        auto screen = push();
        // Clearing after the push leaves only the events caused by the tap.
        events->lines.clear();
        platform::SyntheticTouch::tap(row(*screen, c.row));
        clock->advance(1);
        EXPECT_EQ(QVSounds::selectedSound(), c.stored);
        EXPECT_EQ(filesPlayed(), c.played);
        EXPECT_EQ(checked(*screen), QList<int>{c.row});
        const auto alert = alertShown();
        EXPECT_EQ(alert != nullptr, c.alert);
        if (alert) {
            EXPECT_EQ(alert->message(), KelvorOxloLocalizeUtil::localizedStringForKey(
                                            "Turn on wireless data in settings"));
            // An alert left open would still be on top in the next case, where none is expected.
            alert->chooseAction(1);
            clock->advance(1);
        }
        finishPlaying();
        // Each case gets a newly made screen, and the sample of the last one has ended by then.
        navigation->popViewController(false);
        clock->advance(1);
    }
}

TEST_F(SoundsScreen, SilentStopsNothingAlreadyPlaying) {
    auto screen = push();
    platform::SyntheticTouch::tap(row(*screen, 3));
    events->lines.clear();
    // The clock has not moved since the piano sample began, so it is still playing. Choosing
    // silent here leaves it alone, whereas a calculator key pressed in silent mode does cut off a
    // running sound.
    platform::SyntheticTouch::tap(row(*screen, 0));
    EXPECT_EQ(events->lines, QByteArrayList{});
}

TEST_F(SoundsScreen, TheSliderStoresEverySpeedAndResetGoesBackToOne) {
    auto screen = push();
    QVSoundSpeedTableViewCell* speed = speedCell(*screen);
    ASSERT_NE(speed, nullptr);
    // Moving the slider stores the speed at once, with no further step to confirm it. The speed
    // passes through a float, which cannot hold 0.8 exactly, hence the tolerance.
    for (const double value : {0.5, 0.8, 1.5}) {
        speed->speedSlider()->setFloatValue(value);
        EXPECT_NEAR(NSUserDefaults::floatForKey(defaults(), kKeySpeedRate, 0), value, 1e-3);
        EXPECT_NEAR(QVSoundManager::shareInstance().speedRate(), value, 1e-3);
    }
    // The slider was left at 1.5, so the file is expected at that rate.
    QVSoundManager::shareInstance().playSound("sounds/dada.mp3");
    EXPECT_EQ(filesPlayed().last(), file("sounds/dada.mp3", 1.5)) << "the next sound is faster";

    // With the entry removed and 0 as the fallback of the later read, finding 1.0 there proves
    // that the reset wrote the value instead of skipping it as the default.
    defaults().remove(QString::fromLatin1(kKeySpeedRate));
    speed->resetButton()->click();
    EXPECT_DOUBLE_EQ(speed->speedSlider()->floatValue(), 1.0);
    EXPECT_DOUBLE_EQ(NSUserDefaults::floatForKey(defaults(), kKeySpeedRate, 0), 1.0)
        << "stored even though the speed is the default";
}

TEST_F(SoundsScreen, ADamagedStoredSpeedReadsAsTheDefault) {
    // NaN compares false with every number, so limiting a speed to a range is not enough to catch
    // it. Neither value may reach the slider, the manager or the store.
    for (const double damaged :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        NSUserDefaults::saveFloat(defaults(), damaged, kKeySpeedRate);
        EXPECT_EQ(QVSoundManager::storedSpeedRate(), 1.0f);
        auto screen = push();
        EXPECT_DOUBLE_EQ(speedCell(*screen)->speedSlider()->floatValue(), 1.0);
        // The setter is checked apart from the reading of the store: given the same damaged value,
        // it must end at 1 and store a finite number.
        QVSoundManager::shareInstance().setSpeedRate(float(damaged));
        EXPECT_EQ(QVSoundManager::shareInstance().speedRate(), 1.0f);
        EXPECT_TRUE(std::isfinite(NSUserDefaults::floatForKey(defaults(), kKeySpeedRate, 0)));
        navigation->popViewController(false);
        clock->advance(1);
    }
}

TEST_F(SoundsScreen, BannerHeightLeavesRoomBelowTheList) {
    auto screen = push();
    screen->setBannerAdViewHeight(50);
    // The list ends above both the bottom offset and the banner: its height is the view's height
    // less the offset less 50, cut to a whole number.
    EXPECT_EQ(screen->tableView()->height(),
              int(screen->view()->height() -
                  screen->bannerAdViewBottomOffsetFromParluneSuperView() - 50));
}

} // namespace
