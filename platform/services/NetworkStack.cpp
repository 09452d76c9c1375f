/*
 * Picks the object that answers network calls, either the one supplied by the loadable module or a
 * substitute that refuses transfers and watches, so callers get a usable reference and need no
 * null check.
 */
#include "platform/services/NetworkStack.h"

#include "platform/foundation/LoadableModule.h"
#include "platform/foundation/Log.h"

namespace platform {
namespace {

constexpr char kModuleFile[] = "libparlune-network-stack.so";
constexpr char kEntryPoint[] = "parluneNetworkStack";

// What is left when the module cannot be loaded: no network.
class MissingNetworkStack : public NetworkStack {
public:
    std::unique_ptr<Transfer> get(const QUrl&, qint64, Finished) override { return nullptr; }
    Reachability::NetworkStatus status() override {
        return Reachability::NetworkStatus::NotReachable;
    }
    bool watchStatus(QObject*, std::function<void()>) override { return false; }
};

} // namespace

NetworkStack& NetworkStack::shared() {
    // The first call settles the stack for the life of the process, a failed load included; later
    // calls search no folders.
    static NetworkStack& stack = load(LoadableModule::defaultFolders());
    return stack;
}

NetworkStack& NetworkStack::load(const QStringList& folders) {
    QString error;
    if (NetworkStack* stack = LoadableModule::instance<NetworkStack>(
            folders, QLatin1String(kModuleFile), kEntryPoint, &error))
        return *stack;
    qCWarning(lcParlune).noquote()
        << "network: no network libraries (" << error << ") - the program stays offline";
    // Static, because the reference handed out has to outlive this call.
    static MissingNetworkStack missing;
    return missing;
}

} // namespace platform
