#pragma once

#include "platform/foundation/Error.h"
#include "platform/services/SimulatedAdBehaviour.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

// The client of one simulated ad network: its registration and start. The start's outcome
// comes on the main queue after the network's start delay; whether it succeeds is the
// network's scripted behaviour.
class SimulatedAdClient {
public:
    struct AdapterStatus {
        QString name;
        bool ready = false;
    };
    using StartCompletion = std::function<void(bool started, const std::optional<Error>& error)>;
    using AdapterStatusCompletion = std::function<void(const QList<AdapterStatus>& statuses)>;

    static SimulatedAdClient& shared(AdNetwork network);

    explicit SimulatedAdClient(AdNetwork network) : network_(network) {}

    // Answers whether the id was accepted (an empty id is not).
    bool registerAppID(const QString& appID);
    // The simulated network serves every application alike; the id is not kept.
    void setAppID(const QString&) {}
    void start(StartCompletion completion);
    // The start as a mediating client reports it: the state of each of its adapters.
    void startReportingAdapters(AdapterStatusCompletion completion);
    // Whether the client may change the audio session: the simulated ads play no sound.
    void setManagesAudioSession(bool) {}

    // Back to the state of a new process (tests).
    void reset();

private:
    AdNetwork network_;
    bool started_ = false;
};

} // namespace platform
