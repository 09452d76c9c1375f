#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace platform {

// Failures of a lookup that carry no HTTP answer.
inline constexpr char kStoreLookupErrorDomain[] = "StoreLookupErrorDomain";

// One GET of the store's public lookup service (or any small JSON reply) over Qt Network.
// The transfer runs off the main thread inside Qt Network; the answer is handed to the main
// queue, so completions only ever run there.
class StoreLookup {
public:
    enum ErrorCode {
        InvalidAddress = 1, // no http(s) address, or plain http to another machine
        NotAllowed = 2,     // another machine while lookups are kept on this one
        TimedOut = 3,
        TooLarge = 4,        // the body passed kMaximumReplyBytes
        TransportFailed = 5, // no answer: refused, unreachable, broken off...
        ReplyUnreadable = 6, // the body is not the JSON expected, or a field a caller needs
                             // cannot be read (StoreApp)
    };

    struct Response {
        QByteArray data;
        // The HTTP status, 0 when no HTTP answer came.
        int statusCode = 0;
        // A failure without an HTTP answer; an answer of any status carries none.
        std::optional<Error> error;
    };
    using Completion = std::function<void(const Response&)>;

    static constexpr double kTimeoutSeconds = 60;
    static constexpr qint64 kMaximumReplyBytes = 1 << 20;

    // The lookup address: <origin>/<country>/lookup?id=<id>, or ?bundleId=<bundle id> while the
    // id is 0. `host` is a deployment setting: a host name (https), an origin
    // "https://host[:port]", or for this machine only plain http ("http://127.0.0.1:PORT" or
    // "127.0.0.1:PORT"). Invalid when the host is none of these.
    static QUrl lookupURL(const QString& host, const QString& country, quint64 appStoreID,
                          const QString& bundleID);
    // The origin a host setting stands for, as above; invalid when unusable.
    static QUrl origin(const QString& host);
    // The application's page in the store app, "itms-apps://<store host>/app/id<id>".
    static QUrl storePage(const QString& storeHost, quint64 appStoreID);
    // The store's country path segment for a locale's country code: "150" is "eu", none or
    // anything but two Latin letters "us", "GI" "GB"; other codes stay as they are.
    static QString storeCountry(const QString& countryCode);

    // Starts a GET that ignores cached data. `completion` runs exactly once, later, on the main
    // queue. The lookup is given up after `timeoutSeconds` on the scheduler's clock. Only https
    // addresses, or plain http to this machine, are looked up; a redirect is followed only
    // within the address's origin, and a body is read no further than kMaximumReplyBytes.
    static void start(const QUrl& url, Completion completion,
                      double timeoutSeconds = kTimeoutSeconds);

    // While set, every lookup to another machine fails at once (NotAllowed); the test programs
    // set it so that no test ever reaches the real store.
    static void setLoopbackOnly(bool loopbackOnly);
};

} // namespace platform
