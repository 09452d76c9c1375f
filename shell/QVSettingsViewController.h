#pragma once

#include "shell/KelvorSettingsViewController.h"

#include <QPointer>

// The application's settings: the calculator rows "Sounds", "History record" and "Change skin"
// (each pushing its screen) above the feedback and share rows, row icons, a close button and,
// when opened offline, a warning header that offers the wireless-data settings. When the
// screen goes away it offers an interstitial.
//
// Object names, for drivers: the list "settingsList", the header "offlineHeader".
class QVSettingsViewController : public KelvorSettingsViewController {
public:
    static constexpr double kHeaderHeight = 40;
    static constexpr double kPadHeaderWidthShare = 0.8;

    ~QVSettingsViewController() override;

    QString soundStr() const { return soundStr_; }
    QString historyStr() const { return historyStr_; }
    QString changeSkinStr() const { return changeSkinStr_; }
    // The offline header; none when the screen was opened online.
    QWidget* offlineHeaderView() const { return headerView_; }

    void setupProductSectionItems(QStringList& items) override;
    platform::Image cellImageViewForIndexPath(const platform::IndexPath& indexPath) override;
    void setBannerAdViewHeight(double height) override;

    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    // Pushes the screen of a calculator row; the others go to the generic rows.
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

    void onCloseBarItemTouched();
    void onHeadViewTapGestureTouched();
    void onHistoryRecycleBinTouched();

protected:
    void viewDidLoad() override;

private:
    void setupTableViewHeadViewDisplay();
    bool isCalculatorRow(const QString& title) const;
    void push(std::shared_ptr<platform::ViewController> screen);

    QString soundStr_;
    QString historyStr_;
    QString changeSkinStr_;
    QPointer<QWidget> headerView_;
};
