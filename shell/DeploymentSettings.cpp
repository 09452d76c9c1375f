#include "shell/DeploymentSettings.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFolder.h"
#include "platform/services/SimulatedAdBehaviour.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>

#include <cmath>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcSettings, "parlune.settings")

const QString kFileName = QStringLiteral("Settings.json");

// Text as it stands; a whole number as its digits (identifiers are often written unquoted).
std::optional<QString> textOf(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    const double number = value.toDouble();
    if (value.isDouble() && std::trunc(number) == number && std::abs(number) < 1e15)
        return QString::number(qint64(number));
    return std::nullopt;
}

} // namespace

DeploymentSettings DeploymentSettings::load() {
    DeploymentSettings settings;
    settings.readFile(platform::Bundle::main().path() + u'/' + kFileName, true);
    settings.readFile(platform::DataFolder::root() + u'/' + kFileName, false);
    return settings;
}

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

void DeploymentSettings::readFile(const QString& path, bool required) {
    QFile file(path);
    if (!file.exists()) {
        if (required)
            qCWarning(lcSettings) << "no settings file" << path;
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "cannot read" << path << file.errorString();
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        qCWarning(lcSettings) << "ignoring damaged settings file" << path
                              << (error.error == QJsonParseError::NoError
                                      ? QStringLiteral("not an object")
                                      : error.errorString());
        return;
    }
    const QStringList known = knownKeys();
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<QString> text = textOf(it.value());
        // The simulated ad networks read their own entry.
        if (it.key() == QLatin1String(platform::kAdSimulationSettingsKey))
            continue;
        if (!known.contains(it.key()))
            qCWarning(lcSettings) << path << "- ignoring unknown setting" << it.key();
        else if (!text)
            qCWarning(lcSettings) << path << "- ignoring" << it.key() << "- not text";
        else
            values_.insert(it.key(), *text);
    }
}
