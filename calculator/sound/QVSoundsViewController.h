#pragma once

#include "platform/ui/TableView.h"
#include "shell/KelvorBaseViewController.h"

#include <QPointer>
#include <QStringList>
#include <optional>

// The sound settings: the five button sounds (choosing one stores it and plays a sample) and
// the speed of sounds and speech. Everything shown is read from the user defaults.
//
// Object names, for drivers: the list "soundsList".
class QVSoundsViewController : public KelvorBaseViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate {
public:
    static constexpr char kCellIdentifier[] = "CellIdentifier";
    static constexpr char kSpeedCellIdentifier[] = "speedCellId";
    static constexpr double kSoundRowHeight = 44;
    static constexpr double kSpeedRowHeight = 95;

    platform::TableView* tableView() const { return tableView_; }
    // The row titles of the five sounds, in button-sound order.
    const QStringList& sounds() const { return sounds_; }
    // The button-sound number of a row title; none for another text.
    std::optional<qint64> soundTypeForTitle(const QString& title) const;

    // Offline, the configuration's wireless-data alert.
    void checkAndShowNetworkAlertIfNeeded();

    void setBannerAdViewHeight(double height) override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    QString titleForHeaderInSection(platform::TableView* tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView* tableView,
                                   const platform::IndexPath& indexPath) override;
    // Stores the row's sound and plays its sample.
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<platform::TableView> tableView_;
    QStringList sounds_;
};
