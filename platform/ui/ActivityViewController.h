#pragma once

#include "platform/ui/AlertController.h"

#include <QHash>
#include <QList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace platform {

// The kinds of thing a share sheet can do with its items. A desktop offers the first three;
// the others name the phone's targets so that callers can exclude them.
enum class ActivityType {
    Mail,
    OpenInBrowser,
    CopyToPasteboard,
    Print,
    AssignToContact,
    SaveToCameraRoll,
    OpenInIBooks,
    AddToReadingList,
};

// The share sheet: hands the activity items (texts, addresses, images) to the target the user
// picks. Texts are the mail's subject (the first) and body, the first web address opens in the
// browser, and copying puts the texts and addresses on the pasteboard. It shows as an action
// sheet: at the bottom of a phone, beside its source view on a tablet.
class ActivityViewController : public AlertController {
public:
    // The kind chosen (none when cancelled) and whether it was done.
    using CompletionHandler = std::function<void(std::optional<ActivityType>, bool completed)>;

    explicit ActivityViewController(QVariantList activityItems);

    const QVariantList& activityItems() const { return activityItems_; }
    void setExcludedActivityTypes(const QList<ActivityType>& types) { excluded_ = types; }
    // What the sheet offers for its items, in order, without the excluded kinds.
    QList<ActivityType> availableActivityTypes() const;
    // The button title of a kind (English until set) and of the cancel button.
    void setActivityTitle(ActivityType type, const QString& title) { titles_[type] = title; }
    QString activityTitle(ActivityType type) const;
    void setCancelTitle(const QString& title) { cancelTitle_ = title; }
    void setCompletionWithItemsHandler(CompletionHandler handler) {
        completion_ = std::move(handler);
    }

    // Does one kind with the items, as choosing it does; answers whether it was done.
    bool perform(ActivityType type) const;

    // The items' texts and web addresses, in order.
    QStringList texts() const;
    QList<QUrl> webAddresses() const;

protected:
    void loadView() override;

private:
    void finish(std::optional<ActivityType> type, bool completed) const;

    QVariantList activityItems_;
    QList<ActivityType> excluded_;
    QHash<ActivityType, QString> titles_;
    QString cancelTitle_ = QStringLiteral("Cancel");
    CompletionHandler completion_;
};

} // namespace platform
