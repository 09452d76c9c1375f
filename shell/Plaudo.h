#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The rating prompt component: the state the configuration reads and writes, kept in memory.
// It shows no prompt and opens no page.
class Plaudo {
public:
    static Plaudo& sharedInstance();

    Plaudo();

    void logEvent(bool deferPrompt);
    bool shouldPromptForRatingIgnoreEvent(bool ignoreEvent) const;
    void promptForRating() {}
    void promptIfAllCriteriaMet() {}
    void openParluneRatingsPageInAppStore() {}

    quint64 eventCount() const { return eventCount_; }
    void setEventCount(quint64 count) { eventCount_ = count; }
    quint64 usesCount() const { return usesCount_; }
    void setUsesCount(quint64 count) { usesCount_ = count; }
    // Invalid while no first use is known.
    QDateTime firstUsed() const { return firstUsed_; }
    void setFirstUsed(const QDateTime& date) { firstUsed_ = date; }
    QDateTime goToRateDate() const { return goToRateDate_; }
    void setGoToRateDate(const QDateTime& date) { goToRateDate_ = date; }

    // Rating and declining are kept per version of the application.
    bool ratedThisVersion() const;
    void setRatedThisVersion(bool rated);
    bool ratedAnyVersion() const { return !ratedVersion_.isEmpty(); }
    bool declinedThisVersion() const;
    void setDeclinedThisVersion(bool declined);

    quint64 appStoreID() const { return appStoreID_; }
    void setAppStoreID(quint64 identifier) { appStoreID_ = identifier; }
    QString appStoreTrackName() const { return appStoreTrackName_; }
    void setAppStoreTrackName(const QString& name) { appStoreTrackName_ = name; }
    QString applicationName() const { return applicationName_; }
    void setApplicationName(const QString& name) { applicationName_ = name; }
    QString applicationVersion() const { return applicationVersion_; }
    void setApplicationVersion(const QString& version) { applicationVersion_ = version; }
    QString latestVersion() const { return latestVersion_; }
    void setLatestVersion(const QString& version) { latestVersion_ = version; }

private:
    quint64 eventCount_ = 0;
    quint64 usesCount_ = 0;
    QDateTime firstUsed_;
    QDateTime goToRateDate_;
    QString ratedVersion_;
    QString declinedVersion_;
    quint64 appStoreID_ = 0;
    QString appStoreTrackName_;
    QString applicationName_;
    QString applicationVersion_;
    QString latestVersion_;
};
