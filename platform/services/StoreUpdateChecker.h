#pragma once

#include "platform/services/StoreApp.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace platform {

class AlertController;
class ViewController;

// Keys of the checker in the standard user defaults.
inline constexpr char kStoreUpdateCheckerSkippedVersionKey[] = "StoreUpdateCheckerSkippedVersion";
inline constexpr char kStoreUpdateCheckerLastCheckKey[] = "StoreUpdateCheckerLastVersionCheckDate";

// The store's update checker. It looks the application up in the store and, when the store
// holds a newer version that runs on this system, has been in the store for at least one day
// and was not skipped by the user, shows the alert "Update Available" with the actions of its
// alert type. Its texts come from the "UpdateChecker" bundle.
//
// Use: once at launch `setAlertType`, `setStore` and `setPresenterProvider`; then
// `checkVersionDaily()` whenever a check is due (it looks at most once a day). Everything runs
// on the main thread; the lookup's answer comes back through the main queue.
class StoreUpdateChecker {
public:
    // The actions the update alert offers, in this order.
    enum class AlertType {
        Force,  // "Update"
        Option, // "Next time", "Update"
        Skip,   // "Skip this version", "Next time", "Update"
    };
    using PresenterProvider = std::function<std::shared_ptr<ViewController>()>;

    static constexpr double kCheckIntervalSeconds = 86400;
    static constexpr double kMinimumSecondsInStore = 86400;

    static StoreUpdateChecker& shared();

    void setAlertType(AlertType type) { alertType_ = type; }

    // The lookup host and the store host (deployment settings, see StoreLookup::origin) and
    // the application's store id (0: looked up by bundle identifier).
    void setStore(const QString& lookupHost, const QString& storeHost, quint64 appStoreID);
    // Where the alert is shown: the provider's answer. Without one there is no alert.
    void setPresenterProvider(PresenterProvider provider) { provider_ = std::move(provider); }
    // The lookup is given up after this long on the scheduler's clock.
    void setTimeoutSeconds(double seconds) { timeoutSeconds_ = seconds; }

    // Looks the application up unless the last successful check is less than a day old.
    void checkVersionDaily();
    // Looks the application up now.
    void checkVersion();

    // A lookup is under way.
    bool isChecking() const { return checking_; }
    // The version the user chose to skip (empty: none), kept across runs.
    QString skippedVersion() const;
    // When the store last answered; invalid before the first answer.
    QDateTime lastVersionCheckDate() const;

private:
    void handle(const StoreApp& app);
    bool isUpdate(const StoreApp& app) const;
    void showAlert(const QString& version, quint64 trackId);
    void openStorePage(quint64 trackId) const;

    AlertType alertType_ = AlertType::Option;
    QString lookupHost_;
    QString storeHost_;
    quint64 appStoreID_ = 0;
    PresenterProvider provider_;
    double timeoutSeconds_ = 60;
    bool checking_ = false;
    std::weak_ptr<AlertController> visibleAlert_;
};

} // namespace platform
