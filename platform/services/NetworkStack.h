#pragma once

#include "platform/services/Reachability.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace platform {

// Qt Network, with the Kerberos, proxy and TLS libraries behind it. The program does not link
// it: it sits in a module beside the program that is loaded with the first lookup or
// reachability question, so that a start which never reaches the network never pays for it. A
// module that cannot be loaded gives a stack with no network: no transfer starts and nothing
// is reachable. Main thread only.
class NetworkStack {
public:
    struct Reply {
        QByteArray data;
        int statusCode = 0; // 0 when no HTTP answer came
        // Why no HTTP answer came (refused, unreachable, broken off...); empty with one.
        QString transportError;
        bool tooLarge = false; // the body passed the transfer's limit
    };
    using Finished = std::function<void(Reply)>;

    // A transfer in flight; dropping it breaks it off, and its callback never runs after that.
    class Transfer {
    public:
        virtual ~Transfer() = default;
    };

    virtual ~NetworkStack() = default;

    // Loads the module from the program's module folders on the first call.
    static NetworkStack& shared();
    // The stack of the first module in `folders`, else the one with no network.
    static NetworkStack& load(const QStringList& folders);

    // A GET that ignores and skips every cache and follows redirects only within the url's
    // origin. `finished` runs once, on the main thread, unless the transfer is dropped first; a
    // body growing past `maximumBytes` (or announced so) ends it as too large, and no more of it
    // is read.
    // None when no transfer can start (no application object, no network stack).
    virtual std::unique_ptr<Transfer> get(const QUrl& url, qint64 maximumBytes,
                                          Finished finished) = 0;

    // The system's network information (cellular when it names that medium, else Wi-Fi);
    // where the system has none, an interface that is up and has an address counts as Wi-Fi.
    virtual Reachability::NetworkStatus status() = 0;
    // Calls `changed` while `context` lives whenever the system reports a change; answers
    // whether the system reports changes at all.
    virtual bool watchStatus(QObject* context, std::function<void()> changed) = 0;
};

} // namespace platform
