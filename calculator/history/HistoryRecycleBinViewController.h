#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "shell/KelvorBaseViewController.h"

#include <QPointer>
#include <QStringList>
#include <optional>

// The recycle bin: one row per clear time of the history rows moved there, read again each
// time the screen appears. A row opens the rows of that clear time; a swipe deletes the whole
// group for good after a confirmation.
//
// Object names, for drivers: the list "recycleBinList", the note shown instead of an empty list
// "recycleBinEmpty".
class HistoryRecycleBinViewController : public KelvorBaseViewController,
                                        public platform::TableViewDataSource,
                                        public platform::TableViewDelegate {
public:
    static constexpr char kCellIdentifier[] = "CellIdentifier";

    platform::TableView* tableView() const { return tableView_; }
    const QStringList& clearTimes() const { return clearTimes_; }

    // Reads the clear times of the rows in the recycle bin and redraws the list.
    void reloadTableViewData();

    // The list ends above the banner.
    void setBannerAdViewHeight(double height) override;

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    // Opens the group's rows.
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView* tableView,
                               const platform::IndexPath& indexPath) override;
    // Asks, then deletes every row of the group.
    void commitEditingStyle(platform::TableView* tableView,
                            platform::TableViewCellEditingStyle style,
                            const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void deleteGroup(const QString& clearTime);
    void layoutTableView();

    QPointer<platform::TableView> tableView_;
    QPointer<platform::Label> emptyLabel_;
    QStringList clearTimes_;
    // The banner's height once the base screen has told it; until then the list fills the view.
    std::optional<double> bannerHeight_;
};
