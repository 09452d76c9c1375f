#include "CalculatorScreenFixture.h"
#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/OXLOHistoryTableViewCell.h"
#include "calculator/OXLOHomeViewController.h"
#include "calculator/history/ComputeHistory.h"
#include "calculator/history/HistoryRecycleBinViewController.h"
#include "calculator/history/HistorysByClearTimeViewController.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "shell/QVSettingsViewController.h"
#include "support/OpenedUrls.h"
#include "support/Taps.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

QString localized(const QString& key) {
    return KelvorOxloLocalizeUtil::localizedStringForKey(key, key);
}

// The program's screens as a person meets them: the home container as the window's root, keys
// and controls clicked through the window. Every control pressed here closes, pops or rebuilds
// the screen it stands on, or the list it lies in; the sanitizer build sees any touch of what
// that took away.
class OwnControls : public CalculatorScreenTest {
protected:
    void SetUp() override {
        CalculatorScreenTest::SetUp();
        KelvorQVSettingsAppConfig::shareInstance().setShouldShowBannerAdBlock([] { return false; });
        platform::Pasteboard::general().setString({});
    }
    void TearDown() override {
        home.reset();
        CalculatorScreenTest::TearDown();
        KelvorQVSettingsAppConfig::shareInstance().setShouldShowBannerAdBlock({});
    }

    void showHome(qint64 skin = 2) {
        QVSkinUtil::selectSkinType(skin);
        window->setRootViewController(home);
        clock->advance(1);
    }
    // Clicks on the controls of these names (or localisation keys) on the top screen, one
    // after the other, each followed by the time its effects take.
    void tap(const QStringList& names) {
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            if (!tapNamed(*window, localized(name)))
                return;
            clock->advance(1);
        }
    }
    void click(QWidget* control) {
        ASSERT_NE(control, nullptr);
        platform::SyntheticTouch::tap(control);
        clock->advance(1);
    }
    // Clicks the calculator keys, by their accessible names ("1", "Plus", "Equals").
    void press(const QString& keys) {
        QWidget* screen = home->childVC()->view();
        for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
            QWidget* button = controlNamed(screen, key);
            ASSERT_NE(button, nullptr) << key.toStdString();
            platform::SyntheticTouch::tap(button);
        }
        clock->advance(1);
    }
    // Types into the text field of the top screen, as the keyboard does into the field that
    // has the focus.
    void type(const QString& text) const {
        QWidget* field = top()->view()->findChild<QPlainTextEdit*>();
        if (!field)
            field = top()->view()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr) << "no text field";
        for (const QChar character : text)
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, character.toUpper().unicode(), Qt::NoModifier,
                                QString(character));
                QApplication::sendEvent(field, &event);
            }
    }
    // The clear time the recycle bin on top lists first.
    QString clearTime() const {
        const auto list = shown<HistoryRecycleBinViewController>();
        return list ? list->clearTimes().value(0) : QString();
    }
    static QStringList stored(const char* clause, const QVariantList& values) {
        QStringList found;
        for (const ComputeHistory& record :
             ComputeHistory::findRecordsWithClause(QString::fromLatin1(clause), values))
            found.append(record.caculationFormula());
        return found;
    }

    std::shared_ptr<platform::ViewController> top() const { return topScreen(*window); }
    // The screen on top, or the top screen of the navigation on top.
    template <class Screen> std::shared_ptr<Screen> shown() const {
        const auto screen = top();
        if (const auto navigation =
                std::dynamic_pointer_cast<platform::NavigationController>(screen))
            return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
        return std::dynamic_pointer_cast<Screen>(screen);
    }
    platform::NavigationBar* bar() const {
        const auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(top());
        return navigation ? navigation->navigationBar() : nullptr;
    }

    platform::Application application;
    std::shared_ptr<OXLOHomeViewController> home = std::make_shared<OXLOHomeViewController>();
};

TEST_F(OwnControls, RestoreInTheRecycleBinBringsTheRowsBackAndLeavesTheGroup) {
    showHome();
    press("1 Plus 1 Equals 2 Plus 2 Equals");
    tap({"1+1=2", "Clean", "Settings", "History record"});
    tap({clearTime()});
    ASSERT_NE(shown<HistorysByClearTimeViewController>(), nullptr);
    tap({"Restore"});
    const auto list = shown<HistoryRecycleBinViewController>();
    ASSERT_NE(list, nullptr) << "back on the list of clear times";
    EXPECT_TRUE(list->clearTimes().isEmpty());
    EXPECT_EQ(stored(ComputeHistory::kOldestFirstClause, {0}), (QStringList{"1+1=2", "2+2=4"}));
}

TEST_F(OwnControls, DeleteInTheRecycleBinAsksAndLeavesTheGroupForGood) {
    showHome();
    press("3 Plus 3 Equals");
    tap({"3+3=6", "Clean", "Settings", "History record"});
    const QString cleared = clearTime();
    tap({cleared, "Delete", "cancel"});
    EXPECT_NE(shown<HistorysByClearTimeViewController>(), nullptr) << "cancel stays";
    tap({"Delete", "OK"});
    EXPECT_NE(shown<HistoryRecycleBinViewController>(), nullptr);
    EXPECT_TRUE(stored(ComputeHistory::kClearTimeClause, {1, cleared}).isEmpty());
}

TEST_F(OwnControls, BackAndCloseLeaveTheSettingsRowByRow) {
    showHome();
    for (const char* row : {"History record", "Sounds", "Change skin"}) {
        SCOPED_TRACE(row);
        tap({"Settings", row});
        EXPECT_EQ(shown<QVSettingsViewController>(), nullptr) << "the row's screen is pushed";
        click(bar()->backButton());
        EXPECT_NE(shown<QVSettingsViewController>(), nullptr);
        tap({"Close"});
        EXPECT_EQ(top(), home);
    }
}

TEST_F(OwnControls, SkinThumbnailPicksTheSkinAndTheCalculatorIsSwappedOnReturn) {
    showHome();
    const std::weak_ptr<platform::ViewController> first = home->childVC();
    tap({"Settings", "Change skin", "Skin 9"});
    EXPECT_NE(shown<QVSettingsViewController>(), nullptr) << "the skins pop themselves";
    tap({"Close"});
    EXPECT_EQ(QVSkinUtil::selectedSkinType(), 9);
    EXPECT_NE(std::dynamic_pointer_cast<OXLOClassicCalcViewController>(home->childVC()), nullptr);
    EXPECT_TRUE(first.expired()) << "the old screen is let go";
}

TEST_F(OwnControls, ShareSheetActionsCloseTheSheet) {
    OpenedUrls opened;
    showHome();
    tap({"Settings", "Tell a friend"});
    ASSERT_NE(std::dynamic_pointer_cast<platform::ActivityViewController>(top()), nullptr);
    tap({"Open in Browser"});
    EXPECT_NE(shown<QVSettingsViewController>(), nullptr);
    EXPECT_EQ(opened.urls.size(), 1);
    tap({"Tell a friend", "cancel"});
    EXPECT_NE(shown<QVSettingsViewController>(), nullptr);
}

TEST_F(OwnControls, NoteEditorClosesByItsOwnBarButtons) {
    showHome();
    press("4 Plus 4 Equals");
    tap({"4+4=8", "Insert notes&segments"});
    ASSERT_NE(bar(), nullptr) << "the note editor is up";
    click(bar()->leftButtons().value(0));
    EXPECT_EQ(top(), home) << "closed";

    tap({"4+4=8", "Insert notes&segments"});
    type(QStringLiteral("rent"));
    ASSERT_NE(bar(), nullptr);
    click(bar()->rightButtons().value(0));
    EXPECT_EQ(top(), home) << "confirmed";
    EXPECT_EQ(stored(ComputeHistory::kOldestFirstClause, {0}), (QStringList{"4+4=8", "rent"}));
}

TEST_F(OwnControls, RowActionsOfTheSheetReloadTheListTheyCameFrom) {
    showHome();
    press("5 Plus 5 Equals 6 Plus 6 Equals");
    tap({"5+5=10", "Delete this line"});
    EXPECT_EQ(stored(ComputeHistory::kOldestFirstClause, {0}), QStringList{"6+6=12"});
    tap({"6+6=12", "cancel"});
    EXPECT_EQ(top(), home);
}

TEST_F(OwnControls, SwipedRowsDeleteButtonRemovesTheRowOnTheThemedScreen) {
    showHome(8);
    press("7 Plus 7 Equals 8 Plus 8 Equals");
    tap({"History"});
    auto* screen = dynamic_cast<OXLOClassicCalcViewController*>(home->childVC().get());
    ASSERT_NE(screen, nullptr);
    // The list reloads at once, and the first row it fills takes the last cell put aside:
    // the one whose button is being clicked.
    platform::TableViewCell* row = screen->historyTableView()->cellForRowAtIndexPath({0, 1});
    ASSERT_NE(row, nullptr);
    const int middle = row->height() / 2;
    swipe(row, QPoint(row->width() - 20, middle), QPoint(60, middle));
    tap({"Delete"});
    EXPECT_EQ(stored(ComputeHistory::kOldestFirstClause, {0}), QStringList{"8+8=16"});
}

TEST_F(OwnControls, NoteAlertButtonsOnTheThemedScreen) {
    showHome(8);
    press("9 Plus 9 Equals");
    tap({"History"});
    auto* screen = dynamic_cast<OXLOClassicCalcViewController*>(home->childVC().get());
    ASSERT_NE(screen, nullptr);
    auto* row = static_cast<OXLOHistoryTableViewCell*>(
        screen->historyTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(row, nullptr);
    click(row->editNoteButton());
    type(QStringLiteral("tip"));
    tap({"OK"});
    EXPECT_EQ(top(), home);
    EXPECT_EQ(screen->historys().value(0).noteStr(), "tip");
}

} // namespace
