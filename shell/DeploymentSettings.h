#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// Names of the deployment settings: store and ad identifiers, hosts and the feedback address.
namespace DeploymentSettingKey {
inline constexpr char kLiteVersionAppId[] = "liteVersionAppId"; // store identifier, digits
inline constexpr char kArtistId[] = "artistId";
inline constexpr char kFadebackParluneEmail[] = "fadebackParluneEmail";
inline constexpr char kStoreLookupHost[] = "storeLookupHost"; // the store's public lookup service
inline constexpr char kStoreHost[] = "storeHost";             // the store's review pages
inline constexpr char kStoreWebHost[] = "storeWebHost";       // the store's web pages
inline constexpr char kAdmobBannerAdID[] = "admobBannerAdID";
inline constexpr char kAdmobInterstitialAdID[] = "admobInterstitialAdID";
inline constexpr char kAdmobAppOpenAdID[] = "admobAppOpenAdID";
inline constexpr char kTencentAdSDKAppId[] = "tencentAdSDKAppId";
inline constexpr char kTencentBannerAdID[] = "tencentBannerAdID";
inline constexpr char kTencentInterstitialAdID[] = "tencentInterstitialAdID";
inline constexpr char kTencentAppOpenAdID[] = "tencentAppOpenAdID";
inline constexpr char kBytedanceBUSDKAppId[] = "bytedanceBUSDKAppId";
inline constexpr char kBytedanceBannerAdID[] = "bytedanceBannerAdID";
inline constexpr char kBytedanceInterstitialAdID[] = "bytedanceInterstitialAdID";
inline constexpr char kBytedanceAppOpenAdID[] = "bytedanceAppOpenAdID";
inline constexpr char kBytedanceLandscapeInterstitialAdID[] = "bytedanceLandscapeInterstitialAdID";
inline constexpr char kBytedanceLandscapeAppOpenAdID[] = "bytedanceLandscapeAppOpenAdID";
// The phone system's version the program runs as ("17.0").
inline constexpr char kSystemVersion[] = "systemVersion";
// Where the consent client runs: "eea" asks for consent, "other" does not.
inline constexpr char kConsentRegion[] = "consentRegion";
} // namespace DeploymentSettingKey

// The deployment values, from Settings.json among the resources and then from a file of the
// same name in the data folder, whose entries win (platform::SettingsFiles reads them). A file
// that is missing or damaged adds nothing; an entry that is not text (or a whole number) or has
// an unknown name is left out. Each of these is logged. A setting that no file gives is the empty
// text.
class DeploymentSettings {
public:
    static DeploymentSettings load();

    QString value(const QString& key) const { return values_.value(key); }
    static QStringList knownKeys();

private:
    void readEntries(const QString& path, const QJsonObject& entries);

    QHash<QString, QString> values_;
};
