#pragma once

namespace platform {

// The store's update checker: it looks the application up in the store once a day and offers
// an update alert. For now it keeps its settings and logs them; no lookup is made.
class StoreUpdateChecker {
public:
    // The actions the update alert offers.
    enum class AlertType {
        Force,  // update
        Option, // next time, update
        Skip,   // update, next time, skip this version
    };

    static StoreUpdateChecker& shared();

    AlertType alertType() const { return alertType_; }
    void setAlertType(AlertType type);
    // Looks the application up in the store unless that was done within the last day.
    void checkVersionDaily();

private:
    AlertType alertType_ = AlertType::Option;
};

} // namespace platform
