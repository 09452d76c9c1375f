#pragma once

#include "calculator/CCHistoryTableViewCellDelegate.h"
#include "calculator/history/ComputeHistory.h"
#include "calculator/history/HistoryListPages.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "shell/KelvorBaseViewController.h"

#include <QList>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class CalculatorKeyboard;
class OXLOCalcTheme;
class QVCalculatorInputModel;

// The calculator screen of the six themes: an LED display showing the typed line and the
// result in digital-segment fonts, above a keypad of 24 keys drawn with the theme's pictures
// (settings, history, sound switch and backspace over the 20 calculator keys). Keys go to the
// calculator input model. The history key, or a downward swipe on the keypad, slides the
// keypad away and uncovers the history list under it; the move-up button brings it back. The
// screen hosts a banner below its content from the second day of use and asks for a rating
// when the user has been idle.
//
// Object names, for drivers: the keys "key_0" to "key_9", "key_point", "key_plus",
// "key_minus", "key_multiply", "key_divide", "key_percent", "key_open", "key_close",
// "key_equal", "key_AC", "key_BS", the function keys "settingButton", "historyButton",
// "soundButton" and "moveupButton", the labels "formulaLine" and "resultLabel", the history
// list "historyList" and the keypad "keyboardView". The keyboard presses the keys too, and
// Ctrl+C copies the result; while the history is out, Escape puts it away. The list and the
// move-up button are hidden while the keypad covers them.
class OXLOClassicCalcViewController : public KelvorBaseViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate,
                                      public CCHistoryTableViewCellDelegate {
public:
    static constexpr char kHistoryCellId[] = "historyCellId";
    static constexpr double kHistoryRowHeight = 60;
    static constexpr double kKeyboardSlideSeconds = 0.25;
    static constexpr double kBannerDelaySeconds = 0.8;
    static constexpr double kTipSeconds = 3;
    // The toast's centre stands this far above the bottom of the screen's view.
    static constexpr double kTipDistanceFromBottom = 150;
    // The keypad counts as moved down when its top is further than this from the list's top.
    static constexpr double kMovedDownTolerance = 5;

    // The keys in the order a theme is applied to them.
    enum Key {
        SettingsKey,
        HistoryKey,
        SoundKey,
        BackspaceKey,
        AcKey,
        LeftPairKey,
        RightPairKey,
        DivideKey,
        MultiplyKey,
        SubtractKey,
        PlusKey,
        SevenKey,
        EightKey,
        NineKey,
        FourKey,
        FiveKey,
        SixKey,
        OneKey,
        TwoKey,
        ThreeKey,
        ZeroKey,
        PointKey,
        PercentKey,
        EnterKey,
        KeyCount
    };

    OXLOClassicCalcViewController();
    ~OXLOClassicCalcViewController() override;

    // Views (made when the view loads).
    QWidget* contentView() const { return contentView_; }
    // Distance of the content's bottom from the bottom of the screen's view.
    double contentViewBottomLayoutConstraint() const { return contentViewBottomConstant_; }
    platform::ImageView* ledScreenImageView() const { return ledScreenImageView_; }
    platform::Label* resultLabel() const { return resultLabel_; }
    platform::Label* calcFormulaLabel() const { return calcFormulaLabel_; }
    QWidget* historyRecordPlaceholderView() const { return historyRecordPlaceholderView_; }
    QWidget* keyboardView() const { return keyboardView_; }
    platform::Button* moveupButton() const { return moveupButton_; }
    QWidget* topHistoryPlaceholderView() const { return topHistoryPlaceholderView_; }
    platform::Button* button(Key key) const { return keys_[key]; }
    platform::Button* settingsButton() const { return button(SettingsKey); }
    platform::Button* historyButton() const { return button(HistoryKey); }
    platform::Button* soundButton() const { return button(SoundKey); }
    platform::Button* backspaceButton() const { return button(BackspaceKey); }
    platform::Button* acButton() const { return button(AcKey); }
    platform::Button* leftPairButton() const { return button(LeftPairKey); }
    platform::Button* rightPairButton() const { return button(RightPairKey); }
    platform::Button* divideButton() const { return button(DivideKey); }
    platform::Button* multiplyButton() const { return button(MultiplyKey); }
    platform::Button* subtractButton() const { return button(SubtractKey); }
    platform::Button* plusButton() const { return button(PlusKey); }
    platform::Button* enterButton() const { return button(EnterKey); }
    platform::Button* percentbutton() const { return button(PercentKey); }
    platform::Button* pointButton() const { return button(PointKey); }
    platform::Button* zeroButton() const { return button(ZeroKey); }
    platform::Button* oneButton() const { return button(OneKey); }
    platform::Button* twoButton() const { return button(TwoKey); }
    platform::Button* threeButton() const { return button(ThreeKey); }
    platform::Button* fourButton() const { return button(FourKey); }
    platform::Button* fiveButton() const { return button(FiveKey); }
    platform::Button* sixButton() const { return button(SixKey); }
    platform::Button* sevenButton() const { return button(SevenKey); }
    platform::Button* eightButton() const { return button(EightKey); }
    platform::Button* nineButton() const { return button(NineKey); }

    // The theme index now applied and its record (none for an index without a theme).
    qint64 currThemeType() const { return currThemeType_; }
    void setCurrThemeType(qint64 type) { currThemeType_ = type; }
    const std::shared_ptr<OXLOCalcTheme>& currTheme() const { return currTheme_; }
    void setCurrTheme(std::shared_ptr<OXLOCalcTheme> theme) { currTheme_ = std::move(theme); }

    // Applies the theme of currThemeType to the view, the keys and the LED display. The sound
    // key gets its "on" glyph here; updateParluneSoundButtonState corrects it.
    void updateViewParluneThemeDisplay();
    void setupParluneNumberButtonsActions();
    void setupParluneOperateButtonsActions();
    // The sound key's glyph for the stored sound switch.
    void updateParluneSoundButtonState();

    void onSoundButtonTouched();
    void onSettingsButtonTouched();
    void onHistoryButtonTouched();
    void swipeDownGestureHandler();
    void onMoveupButtonTouched();
    // The keypad slides down out of the list's region (and hides), or back up over it, in
    // 0.25 s; the end state is set when the time has passed.
    void moveKeyboardViewDown();
    void moveKeyboardViewUpBack();
    bool isKeyboardViewMovedDown() const;

    // A toast near the bottom, gone after 3 s.
    void showTipViewWithMessage(const QString& message);

    // Base-screen hooks: a banner from the second day of use, asked for 0.8 s after the screen
    // appears; the content ends above it.
    bool needLoadAndShowParluneBannerView() override;
    double secondsOfDelayLoadingBannerAdView() override;
    void setBannerAdViewHeight(double height) override;

    void onHistoryRestoreNotification();
    // The history changed: a row this program stored is added on top, the list keeping its
    // scroll offset; anything else reloads the list.
    void onHistoryChangeNotification(const std::optional<ComputeHistory::Key>& stored);
    // The idle time-out: one rating event per launch, when the rating rules allow it.
    void onAppNotTouchedTimeOutNotification();

    // History list: the rows outside the recycle bin, newest first, as last reloaded and grown by
    // the rows stored since, read as the store holds them now. The list shows them a page at a
    // time.
    platform::TableView* historyTableView() const { return historyTableView_; }
    QList<ComputeHistory> historys() const { return HistoryListPages::rows(historyPages_.shown()); }
    void reloadParluneHistoryTableViewData();

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;
    bool shouldShowMenuForRowAtIndexPath(platform::TableView* tableView,
                                         const platform::IndexPath& indexPath) override;
    bool canPerformAction(platform::TableView* tableView, const QString& action,
                          const platform::IndexPath& indexPath) override;
    // A swipe offers "Delete", which removes the row for good.
    QList<platform::TableViewRowAction>
    editActionsForRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

    // "copyResult:" puts the row's line on the pasteboard.
    void historyTableViewCell(OXLOHistoryTableViewCell* cell, const QString& action) override;
    // The alert "Take notes" for the row's note.
    void onEditNoteForHistoryTableViewCell(OXLOHistoryTableViewCell* cell) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void buildViews();
    void setupHistoryTableView();
    void setContentViewBottomLayoutConstraint(double constant);
    void layoutParluneContent();
    void layoutKeyboard();
    void slideKeyboardView(bool down);

    std::shared_ptr<QVCalculatorInputModel> input_;
    qint64 currThemeType_ = 0;
    std::shared_ptr<OXLOCalcTheme> currTheme_;
    HistoryListPages historyPages_{HistoryListPages::Order::NewestFirst};
    double contentViewBottomConstant_ = 0;
    // Where the layout puts the keypad: one list height lower while it is down.
    bool keyboardDown_ = false;

    QPointer<QWidget> contentView_;
    QPointer<platform::ImageView> ledScreenImageView_;
    QPointer<platform::Label> resultLabel_;
    QPointer<platform::Label> calcFormulaLabel_;
    QPointer<QWidget> historyRecordPlaceholderView_;
    QPointer<QWidget> topHistoryPlaceholderView_;
    QPointer<QWidget> keyboardView_;
    QPointer<platform::Button> moveupButton_;
    QPointer<platform::TableView> historyTableView_;
    // The history's rows and text grow with the window as the calculator's do.
    double historyScale_ = 1;
    std::array<QPointer<platform::Button>, KeyCount> keys_;
    QPointer<CalculatorKeyboard> keyboard_;
};
