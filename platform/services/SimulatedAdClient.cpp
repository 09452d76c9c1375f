/*
 * Plays the start of an ad network: after the scripted delay it records the outcome and tells the
 * caller, with an error only on failure. The adapter report is the same start with its result put
 * into a list of one adapter. Each network has one shared client, which lives until the program
 * ends.
 */
#include "platform/services/SimulatedAdClient.h"

#include "platform/foundation/Scheduler.h"

#include <array>

namespace platform {

namespace {

constexpr qint64 kStartFailedCode = 1;
const QString kStartFailedDescription = QStringLiteral("The ad client could not start.");
const QString kAdapterName = QStringLiteral("SimulatedAdapter");

} // namespace

SimulatedAdClient& SimulatedAdClient::shared(AdNetwork network) {
    static std::array<SimulatedAdClient, 3> clients = {SimulatedAdClient(AdNetwork::Admob),
                                                       SimulatedAdClient(AdNetwork::Tencent),
                                                       SimulatedAdClient(AdNetwork::Bytedance)};
    return clients[size_t(network)];
}

bool SimulatedAdClient::registerAppID(const QString& appID) {
    return !appID.trimmed().isEmpty();
}

void SimulatedAdClient::start(StartCompletion completion) {
    // The script is copied now, so changing it during the delay does not affect a start already
    // under way.
    const AdNetworkBehaviour behaviour = SimulatedAdBehaviour::forNetwork(network_);
    // The task keeps a plain pointer to this client, which therefore has to live until the delay
    // has passed.
    Scheduler::shared().runAfter(behaviour.startDelay, [this, behaviour, completion] {
        started_ = behaviour.startSucceeds;
        std::optional<Error> error;
        if (!started_)
            error = Error{SimulatedAdBehaviour::networkName(network_), kStartFailedCode,
                          kStartFailedDescription};
        if (completion)
            completion(started_, error);
    });
}

void SimulatedAdClient::startReportingAdapters(AdapterStatusCompletion completion) {
    start([completion](bool started, const std::optional<Error>&) {
        if (completion)
            completion({AdapterStatus{kAdapterName, started}});
    });
}

void SimulatedAdClient::reset() {
    started_ = false;
}

} // namespace platform
