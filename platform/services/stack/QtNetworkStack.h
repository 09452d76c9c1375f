#pragma once

#include "platform/services/NetworkStack.h"

namespace platform {

// The network stack over Qt Network; the module's one export hands out the process's instance.
class QtNetworkStack : public NetworkStack {
public:
    std::unique_ptr<Transfer> get(const QUrl& url, qint64 maximumBytes, Finished finished) override;
    Reachability::NetworkStatus status() override;
    bool watchStatus(QObject* context, std::function<void()> changed) override;
};

} // namespace platform
