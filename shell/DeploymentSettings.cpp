/*
 * Merges the settings files into one table of texts. The files are read in the order they are
 * listed and a later entry replaces an earlier one of the same name, so that order decides which
 * file wins. An entry is turned into text and checked against the known names before it is stored.
 */
#include "shell/DeploymentSettings.h"

#include "platform/foundation/SettingsFiles.h"
#include "platform/services/SimulatedAdBehaviour.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <optional>

namespace {

// Text as it stands; a whole number as its digits (identifiers are often written unquoted).
std::optional<QString> textOf(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    // Anything but a number gives 0 here and is kept out by the isDouble test. 123456789 becomes
    // "123456789" and 2.5 gives nothing; 17.0 becomes "17", so a text that must keep its decimals
    // has to be quoted. Below 1e15 a double holds whole numbers exactly, so no digit is lost.
    const double number = value.toDouble();
    if (value.isDouble() && std::trunc(number) == number && std::abs(number) < 1e15)
        return QString::number(qint64(number));
    return std::nullopt;
}

} // namespace

DeploymentSettings DeploymentSettings::load() {
    DeploymentSettings settings;
    for (const platform::SettingsFiles::File& file : platform::SettingsFiles::files())
        settings.readEntries(file.path, file.entries);
    return settings;
}

// A new setting has to be listed here as well as named in the header, or readEntries drops it as
// unknown.
QStringList DeploymentSettings::knownKeys() {
    using namespace DeploymentSettingKey;
    return {kLiteVersionAppId,
            kArtistId,
            kFadebackParluneEmail,
            kStoreLookupHost,
            kStoreHost,
            kStoreWebHost,
            kAdmobBannerAdID,
            kAdmobInterstitialAdID,
            kAdmobAppOpenAdID,
            kTencentAdSDKAppId,
            kTencentBannerAdID,
            kTencentInterstitialAdID,
            kTencentAppOpenAdID,
            kBytedanceBUSDKAppId,
            kBytedanceBannerAdID,
            kBytedanceInterstitialAdID,
            kBytedanceAppOpenAdID,
            kBytedanceLandscapeInterstitialAdID,
            kBytedanceLandscapeAppOpenAdID,
            kSystemVersion,
            kConsentRegion};
}

void DeploymentSettings::readEntries(const QString& path, const QJsonObject& object) {
    const QStringList known = knownKeys();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<QString> text = textOf(it.value());
        // The simulated ad networks read their own entry.
        if (it.key() == QLatin1String(platform::kAdSimulationSettingsKey))
            continue;
        if (!known.contains(it.key()))
            qCWarning(platform::lcSettings) << path << "- ignoring unknown setting" << it.key();
        else if (!text)
            qCWarning(platform::lcSettings) << path << "- ignoring" << it.key() << "- not text";
        else
            values_.insert(it.key(), *text);
    }
}
