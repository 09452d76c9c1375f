#pragma once

#include "calculator/KelvorQVInputTextView.h"
#include "calculator/QVResultLabel.h"
#include "calculator/VCButton.h"
#include "calculator/history/AddCalcNoteViewControllerDelegate.h"
#include "calculator/history/ComputeHistory.h"
#include "calculator/history/HistoryListPages.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "shell/KelvorBaseViewController.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

class CalculatorKeyboard;
class QVCalculatorInputModel;

// The calculator screen of the colour skins: a top bar with the settings key, the history list,
// the typed line with its backspace key, the result and a keypad of 20 keys, all coloured by
// the stored skin. Keys go to the calculator input model; tapping a history row offers notes,
// sums, copies, deletion and the recycle bin. The screen hosts a banner below its content and
// asks for a rating when the user has been idle.
//
// Its views carry object names, so that drivers find them: the keys "key_0" to "key_9",
// "key_point", "key_percent", "key_AC", "key_open", "key_close", "key_divide", "key_multiply",
// "key_minus", "key_plus", "key_equal", the backspace key "key_BS", the settings key
// "settingButton", the typed line's label "formulaLine", the result "resultLabel" and the
// history list "historyList". The keyboard presses the keys too, and Ctrl+C copies the result.
class QVCaculatorViewController : public KelvorBaseViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public AddCalcNoteViewControllerDelegate {
public:
    static constexpr char kHistoryCellId[] = "historyCellId";
    static constexpr double kHistoryRowHeight = 20;
    // The typed line's font on a phone-sized window.
    static constexpr double kFormulaFontSize = 19;
    static constexpr double kBannerDelaySeconds = 0.8;
    static constexpr double kTipSeconds = 3;
    // The tip stands this far above the bottom of the screen's view.
    static constexpr double kTipDistanceFromBottom = 150;

    QVCaculatorViewController();
    ~QVCaculatorViewController() override;

    // One process-wide screen, made on first use.
    static std::shared_ptr<QVCaculatorViewController> shareInstance();

    // Base-screen hooks: a banner always, asked for 0.8 s after the screen appears; the content
    // ends above it.
    bool needLoadAndShowParluneBannerView() override { return true; }
    double secondsOfDelayLoadingBannerAdView() override;
    void setBannerAdViewHeight(double height) override;

    // Every orientation.
    bool shouldAutorotate() override { return true; }
    platform::InterfaceOrientationMask supportedInterfaceOrientations() override;
    platform::InterfaceOrientation preferredInterfaceOrientationForPresentation() override;

    // Views (the view is loaded on first use).
    QWidget* contentView() const { return contentView_; }
    // Distance of the content's bottom edge from the bottom of the screen's view.
    double contentViewButtonLayoutConstraint() const { return contentViewButtonLayoutConstraint_; }
    QWidget* topView() const { return topView_; }
    platform::Button* settingButton() const { return settingButton_; }
    QWidget* historyPlaceholderView() const { return historyPlaceholderView_; }
    platform::TableView* historyTableView() const { return historyTableView_; }
    QWidget* inputFormulaView() const { return inputFormulaView_; }
    KelvorQVInputTextView* inputTextView() const { return inputTextView_; }
    platform::Label* inputTextLabel() const { return inputTextLabel_; }
    platform::Button* inputDeleteButton() const { return inputDeleteButton_; }
    QVResultLabel* resultLabel() const { return resultLabel_; }
    QWidget* keyboardView() const { return keyboardView_; }
    // The 20 keys, row by row from the top left: AC ( ) ÷ / 7 8 9 x / 4 5 6 - / 1 2 3 + /
    // % 0 . =.
    QList<VCButton*> keyButtons() const;

    // The skin number last applied.
    qint64 skinType() const { return skinType_; }

    // What the keys type into.
    QVCalculatorInputModel& input() const { return *input_; }

    // Colours, fonts and key shapes of the current skin.
    void setupParluneViewDisplayForCurrentSkin();
    // A toast near the bottom, gone after 3 s.
    void showTipViewWithMessage(const QString& message);
    // Presents the settings in a navigation controller of their own, full screen.
    void onSettingButtonTouched();
    // The idle time-out: one rating event per launch, when the rating rules allow it.
    void onAppNotTouchedTimeOutNotification();

    // History list: the rows outside the recycle bin, oldest first, as last reloaded and grown by
    // the rows stored since, read as the store holds them now. The list shows them a page at a
    // time.
    QList<ComputeHistory> historys() const { return HistoryListPages::rows(historyPages_.shown()); }
    const std::optional<ComputeHistory>& addNoteSelectedHistory() const {
        return addNoteSelectedHistory_;
    }
    const std::optional<ComputeHistory>& editNoteHistory() const { return editNoteHistory_; }
    // Reads the rows again and scrolls to the newest.
    void reloadParluneHistoryTableViewData();
    void onHistoryRestoreNotification();
    // The history changed: a row this program stored is added below the others and scrolled
    // to; anything else reloads the list.
    void onHistoryChangeNotification(const std::optional<ComputeHistory::Key>& stored);

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    // Offers the row's actions in an action sheet.
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

    // A note editor confirmed: a new note after the chosen row, or the edited note's new text.
    void onAddNoteConfirmTouchedForInputText(const QString& text, bool shouldAddNewNote) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    struct Key;

    void buildViews();
    void setupParluneNumberButtonsActions();
    void setupParluneOperateButtonsActions();
    void setupParluneNumberButtonsSkin();
    void setupParluneOperateButtonsSkin();
    void setupHistoryTableView();
    void layoutParluneContent();
    // Lays the keys out over the keypad's first `width` points.
    void layoutKeyboard(int width);
    void setContentViewButtonLayoutConstraint(double distance);

    // Row actions, on the rows the list showed when `row` was tapped.
    void insertNoteAfterRow(const HistoryListPages::Shown& shown, const ComputeHistory& row);
    void editNoteRow(const HistoryListPages::Shown& shown, const ComputeHistory& row);
    void segmentedSummation(const HistoryListPages::Shown& shown, const ComputeHistory& row);
    void allSummation(const HistoryListPages::Shown& shown, const ComputeHistory& row);
    void cleanHistory(const HistoryListPages::Shown& shown, const ComputeHistory& row);
    static void copyAll(const QList<ComputeHistory>& rows);
    void openNoteEditor(const std::optional<QString>& editedText);
    void showSummation(double sum);

    double contentViewButtonLayoutConstraint_ = 0;
    qint64 skinType_ = 0;
    // How much larger than a phone-sized window the window is (1 on a phone); the typed line,
    // the history rows and the icons grow by it.
    double windowScale_ = 1;
    std::shared_ptr<QVCalculatorInputModel> input_;
    HistoryListPages historyPages_{HistoryListPages::Order::OldestFirst};
    std::optional<ComputeHistory> addNoteSelectedHistory_;
    std::optional<ComputeHistory> editNoteHistory_;

    QPointer<QWidget> contentView_;
    QPointer<QWidget> topView_;
    QPointer<platform::Button> settingButton_;
    QPointer<QWidget> historyPlaceholderView_;
    QPointer<platform::TableView> historyTableView_;
    QPointer<QWidget> inputFormulaView_;
    QPointer<KelvorQVInputTextView> inputTextView_;
    QPointer<platform::Label> inputTextLabel_;
    QPointer<platform::Button> inputDeleteButton_;
    QPointer<QVResultLabel> resultLabel_;
    QPointer<QWidget> keyboardView_;
    QList<QPointer<VCButton>> keys_;
    QPointer<CalculatorKeyboard> keyboard_;
};
