/*
 * Holds the script of the three ad networks in one cache shared by the static methods. The first
 * read or set fills it from the settings files, a set then replaces one network's entry, and a
 * reset empties it so that the next use reads the files anew. Parsing lays an entry over values
 * already there, which lets several files add up field by field. Callers get copies, so changing
 * one does not touch the cache.
 */
#include "platform/services/SimulatedAdBehaviour.h"

#include "platform/foundation/SettingsFiles.h"

#include <array>

namespace platform {

namespace {

constexpr std::array kNetworks = {AdNetwork::Admob, AdNetwork::Tencent, AdNetwork::Bytedance};
constexpr std::array kKinds = {AdKind::Banner, AdKind::Interstitial, AdKind::AppOpen};

// Empty means not read yet. The array is indexed by the enum's value, so a further network needs a
// larger array as well as a place in kNetworks.
std::optional<std::array<AdNetworkBehaviour, 3>>& behaviours() {
    static std::optional<std::array<AdNetworkBehaviour, 3>> loaded;
    return loaded;
}

void readKind(const QJsonObject& object, AdKindBehaviour& kind) {
    // The current value is the fallback in these reads, so a missing or wrongly typed field keeps
    // what the default or an earlier file gave. Negative delays become 0.
    kind.fill = object.value("fill").toBool(kind.fill);
    kind.delay = qMax(0.0, object.value("delay").toDouble(kind.delay));
    kind.errorCode = object.value("errorCode").toInteger(kind.errorCode);
    kind.presentFails = object.value("presentFails").toBool(kind.presentFails);
    // Tested for a number first, because a missing value has to stay no click at all rather than a
    // click after 0 seconds.
    if (object.value("clickAfter").isDouble())
        kind.clickAfter = qMax(0.0, object.value("clickAfter").toDouble());
    if (object.value("closeAfter").isDouble())
        kind.closeAfter = qMax(0.0, object.value("closeAfter").toDouble());
}

std::array<AdNetworkBehaviour, 3> readFiles() {
    std::array<AdNetworkBehaviour, 3> result;
    // Later files win. If the first gives Tencent's banner a delay of 2 and the next gives it only
    // a fill of false, the result has both.
    for (const SettingsFiles::File& file : SettingsFiles::files()) {
        const QJsonObject entry = file.entries.value(kAdSimulationSettingsKey).toObject();
        for (AdNetwork network : kNetworks) {
            const QJsonValue value = entry.value(SimulatedAdBehaviour::networkName(network));
            if (value.isObject())
                result[size_t(network)] =
                    SimulatedAdBehaviour::parse(value.toObject(), result[size_t(network)]);
        }
    }
    return result;
}

} // namespace

AdKindBehaviour& AdNetworkBehaviour::kind(AdKind kind) {
    switch (kind) {
    case AdKind::Banner:
        return banner;
    case AdKind::Interstitial:
        return interstitial;
    case AdKind::AppOpen:
        break;
    }
    return appOpen;
}

AdNetworkBehaviour SimulatedAdBehaviour::forNetwork(AdNetwork network) {
    if (!behaviours())
        behaviours() = readFiles();
    return (*behaviours())[size_t(network)];
}

void SimulatedAdBehaviour::setForNetwork(AdNetwork network, const AdNetworkBehaviour& behaviour) {
    // Read first, so that the other two networks keep their file settings when only this one is
    // replaced.
    if (!behaviours())
        behaviours() = readFiles();
    (*behaviours())[size_t(network)] = behaviour;
}

void SimulatedAdBehaviour::reset() {
    behaviours().reset();
}

QString SimulatedAdBehaviour::networkName(AdNetwork network) {
    switch (network) {
    case AdNetwork::Admob:
        return QStringLiteral("Admob");
    case AdNetwork::Tencent:
        return QStringLiteral("Tencent");
    case AdNetwork::Bytedance:
        break;
    }
    return QStringLiteral("Bytedance");
}

QString SimulatedAdBehaviour::kindName(AdKind kind) {
    switch (kind) {
    case AdKind::Banner:
        return QStringLiteral("banner");
    case AdKind::Interstitial:
        return QStringLiteral("interstitial");
    case AdKind::AppOpen:
        break;
    }
    return QStringLiteral("appOpen");
}

AdNetworkBehaviour SimulatedAdBehaviour::parse(const QJsonObject& entry, AdNetworkBehaviour base) {
    base.startSucceeds = entry.value("start").toBool(base.startSucceeds);
    base.startDelay = qMax(0.0, entry.value("startDelay").toDouble(base.startDelay));
    for (AdKind kind : kKinds) {
        const QJsonValue value = entry.value(kindName(kind));
        if (value.isObject())
            readKind(value.toObject(), base.kind(kind));
    }
    return base;
}

} // namespace platform
