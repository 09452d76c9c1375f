#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"
#include "shell/KelvorBaseViewController.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>

// A grouped settings table with built-in feedback ("Rate Us", "Suggections") and share
// ("Tell a friend") rows. Sections are known by their codes: 0 the product's own rows (filled
// by subclasses), 2 feedback, 3 share; a section without rows is not shown. Rows are known by
// their text, so subclasses add rows and icons through the hooks and handle their own rows
// before handing the others to this class.
class KelvorSettingsViewController : public KelvorBaseViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate {
public:
    static constexpr int kProductSection = 0;
    static constexpr int kGeneralSection = 2;
    static constexpr int kShareSection = 3;
    static constexpr char kCellIdentifier[] = "CellIdentifier";
    static constexpr double kHeaderHeight = 38;

    ~KelvorSettingsViewController() override;

    platform::TableView* tableView() const { return tableView_; }
    const QList<int>& sections() const { return sections_; }
    const QStringList& productSectionItems() const { return productSectionItems_; }
    const QStringList& generalSectionItems() const { return generalSectionItems_; }
    const QStringList& shareSectionItems() const { return shareSectionItems_; }
    QString rateStr() const { return rateStr_; }
    QString suggectionStr() const { return suggectionStr_; }
    QString shareToFirendStr() const { return shareToFirendStr_; }

    // Builds the sections again from the hooks and redraws the table.
    void reloadTableViewData();
    // The row's text; empty for a section code without rows.
    QString titleForIndexPath(const platform::IndexPath& indexPath) const;

    // Hooks.
    virtual void setupProductSectionItems(QStringList& items) { Q_UNUSED(items); }
    virtual void setupGeneralSectionItems(QStringList& items);
    virtual void setupShareSectionItems(QStringList& items);
    virtual platform::Image cellImageViewForIndexPath(const platform::IndexPath& indexPath);
    virtual QColor tableViewBackgroundColor() const;
    virtual QColor tableViewCellBackgroundColor() const;
    virtual QColor tableViewCellTextColor() const;
    virtual QColor tableViewHeadViewTextColor() const;
    virtual QColor tableViewFooterViewTextColor() const;
    virtual QColor tableViewHeadViewBackgroundColor() const;

    // A banner: the table's content ends above it.
    bool needLoadAndShowParluneBannerView() override { return true; }
    void setBannerAdViewHeight(double height) override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* tableView,
                                                   const platform::IndexPath& indexPath) override;
    QString titleForHeaderInSection(platform::TableView* tableView, int section) override;
    double heightForHeaderInSection(platform::TableView* tableView, int section) override;
    void willDisplayHeaderView(platform::TableView* tableView,
                               platform::TableViewHeaderFooterView* view, int section) override;
    void willDisplayFooterView(platform::TableView* tableView,
                               platform::TableViewHeaderFooterView* view, int section) override;
    // Rate, feedback mail or share sheet by the row's text.
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    const QStringList* itemsOfSection(int section) const;

    QPointer<platform::TableView> tableView_;
    QList<int> sections_;
    QStringList productSectionItems_;
    QStringList generalSectionItems_;
    QStringList shareSectionItems_;
    QString rateStr_;
    QString suggectionStr_;
    QString shareToFirendStr_;
};
