#pragma once

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace platform {

// The setting in Settings.json that scripts the simulated ad networks.
inline constexpr char kAdSimulationSettingsKey[] = "adSimulation";

enum class AdNetwork { Admob, Tencent, Bytedance };
enum class AdKind { Banner, Interstitial, AppOpen };

// How one kind of ad of one simulated network behaves.
struct AdKindBehaviour {
    bool fill = true;          // a load delivers an ad; otherwise it fails with `errorCode`
    double delay = 1.0;        // seconds from a load to its outcome
    qint64 errorCode = 3;      // the error of a load without fill
    bool presentFails = false; // presenting (or rendering) the ad fails
    std::optional<double> clickAfter{}; // seconds after the ad appeared when it is clicked
    std::optional<double> closeAfter{}; // seconds after it appeared when it is closed
};

struct AdNetworkBehaviour {
    bool startSucceeds = true;
    double startDelay = 0.1;
    AdKindBehaviour banner;
    AdKindBehaviour interstitial;
    AdKindBehaviour appOpen;

    AdKindBehaviour& kind(AdKind kind);
};

// What the simulated ad networks do, from the "adSimulation" entry of Settings.json among the
// resources, overridden field by field by the same entry in the data folder's Settings.json:
//   "adSimulation": {"Tencent": {"start": true, "startDelay": 0.1,
//                                "interstitial": {"fill": false, "delay": 2, "errorCode": 5,
//                                                 "presentFails": false, "clickAfter": 1,
//                                                 "closeAfter": 3}}}
// Networks are named "Admob", "Tencent" and "Bytedance"; kinds "banner", "interstitial" and
// "appOpen". Whatever is not given keeps the defaults above.
class SimulatedAdBehaviour {
public:
    // Read from the files on first use.
    static AdNetworkBehaviour forNetwork(AdNetwork network);
    // Replaces what the files said (tests script the networks this way).
    static void setForNetwork(AdNetwork network, const AdNetworkBehaviour& behaviour);
    // Forgets what was set or read; the next use takes it from the settings files again.
    static void reset();

    static QString networkName(AdNetwork network);
    static QString kindName(AdKind kind);
    // Reads one network's entry over `base`.
    static AdNetworkBehaviour parse(const QJsonObject& entry, AdNetworkBehaviour base = {});
};

} // namespace platform
