#pragma once

#include "calculator/history/ComputeHistory.h"
#include "platform/ui/TableView.h"
#include "shell/KelvorBaseViewController.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

namespace platform {
class AlertController;
} // namespace platform

// The history rows of one clear time in the recycle bin, oldest first, read once when the
// screen loads. "Restore" puts them back into the calculator lists (and tells the calculator
// screens); "Delete" removes them for good after a confirmation. Both leave the screen.
//
// Object names, for drivers: the list "clearedHistoryList".
class HistorysByClearTimeViewController : public KelvorBaseViewController,
                                          public platform::TableViewDataSource,
                                          public platform::TableViewDelegate {
public:
    static constexpr char kCellIdentifier[] = "CellIdentifier";
    // The smallest share of its size a row's font shrinks to, to fit the line.
    static constexpr double kMinimumFontScale = 0.2;

    // The group shown; set before the screen loads.
    QString clearTime() const { return clearTime_; }
    void setClearTime(const QString& clearTime) { clearTime_ = clearTime; }
    const QList<ComputeHistory>& clearHistorys() const { return clearHistorys_; }
    platform::TableView* tableView() const { return tableView_; }

    // The rows in the recycle bin since that clear time, oldest first.
    static QList<ComputeHistory> recordsOfClearTime(const QString& clearTime);
    // The alert that confirms deleting the group of that clear time; "OK" runs `confirmed`.
    static std::shared_ptr<platform::AlertController>
    deleteConfirmationAlert(const QString& clearTime, std::function<void()> confirmed);

    void onRestoreBarItemTouched();
    void onDeleteBarItemTouched();

    // The list's last rows scroll above the banner.
    void setBannerAdViewHeight(double height) override;

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void leave();

    QString clearTime_;
    QList<ComputeHistory> clearHistorys_;
    QPointer<platform::TableView> tableView_;
};
