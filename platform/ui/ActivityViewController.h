#pragma once

#include "platform/ui/ViewController.h"

#include <QVariantList>

namespace platform {

// The system share sheet: hands the activity items (texts, addresses, images) to the share
// targets the user picks.
class ActivityViewController : public ViewController {
public:
    explicit ActivityViewController(QVariantList activityItems)
        : activityItems_(std::move(activityItems)) {}

    const QVariantList& activityItems() const { return activityItems_; }

private:
    QVariantList activityItems_;
};

} // namespace platform
