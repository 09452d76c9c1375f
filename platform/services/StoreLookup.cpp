/*
 * Builds store addresses from a host setting and runs single GET requests against them. The
 * address builders all go through origin, which reduces the setting to scheme, host and port or
 * gives an invalid URL. Starting a request checks the address again, then hands it to a Lookup
 * object that waits for the reply or the time-out, whichever is first, and deletes itself. Each
 * outcome, early refusals included, reaches the completion through the scheduler, so it does not
 * run inside the call that started the request.
 */
#include "platform/services/StoreLookup.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Scheduler.h"
#include "platform/services/NetworkStack.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

#include <arpa/inet.h>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcLookup, "parlune.lookup")

const QString kHttp = QStringLiteral("http");
const QString kHttps = QStringLiteral("https");

// One flag for the whole process, reached through a function so that it is initialised on first
// use.
bool& loopbackOnly() {
    static bool only = false;
    return only;
}

// `host` comes from a QUrl, which writes every IPv4 form as a dotted quad and IPv6 without
// brackets, so the C library's strict parsers read every address it can hold.
bool isLoopback(const QString& host) {
    // The name is accepted as it stands, without being resolved; other host names fail both
    // parsers below and count as remote.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray text = host.toLatin1();
    in_addr ipv4{};
    if (inet_pton(AF_INET, text.constData(), &ipv4) == 1)
        return ntohl(ipv4.s_addr) >> 24 == 127;
    in6_addr ipv6{};
    if (inet_pton(AF_INET6, text.constData(), &ipv6) != 1)
        return false;
    return IN6_IS_ADDR_LOOPBACK(&ipv6) || (IN6_IS_ADDR_V4MAPPED(&ipv6) && ipv6.s6_addr[12] == 127);
}

// https anywhere, plain http only to this machine.
bool isAllowed(const QUrl& url) {
    // QUrl keeps schemes in lower case, so an exact comparison is enough.
    return url.scheme() == kHttps || (url.scheme() == kHttp && isLoopback(url.host()));
}

Error lookupError(StoreLookup::ErrorCode code, const QString& description) {
    return {QString::fromLatin1(kStoreLookupErrorDomain), code, description};
}

void deliverSoon(StoreLookup::Completion completion, StoreLookup::Response response) {
    Scheduler::shared().runSoon([completion = std::move(completion),
                                 response = std::move(response)] { completion(response); });
}

// One lookup in flight: it ends once, by the reply or the time-out. The application owns it
// meanwhile, so that one still waiting when the program ends goes with it.
class Lookup : public QObject {
public:
    Lookup(const QUrl& url, StoreLookup::Completion completion, double timeoutSeconds)
        : QObject(QCoreApplication::instance()), url_(url), completion_(std::move(completion)) {
        // The reply and the time-out may come after this object is gone; the guarded pointer is
        // null by then and the callbacks do nothing.
        QPointer<Lookup> self(this);
        transfer_ = NetworkStack::shared().get(url, StoreLookup::kMaximumReplyBytes,
                                               [self](NetworkStack::Reply reply) {
                                                   if (self)
                                                       self->finish(std::move(reply));
                                               });
        // Without a transfer no reply would come, so the lookup ends here and no time-out is
        // started.
        if (!transfer_) {
            end({{},
                 0,
                 lookupError(StoreLookup::TransportFailed, QStringLiteral("No network access."))});
            return;
        }
        timeout_ = Scheduler::shared().runAfter(timeoutSeconds, [self] {
            if (self)
                self->end(
                    {{},
                     0,
                     lookupError(StoreLookup::TimedOut, QStringLiteral("The request timed out."))});
        });
    }

private:
    void finish(NetworkStack::Reply reply) {
        StoreLookup::Response response{std::move(reply.data), reply.statusCode, std::nullopt};
        // A transport error takes precedence over an oversized body. A status such as 404 sets no
        // error: the caller has to look at statusCode.
        if (!reply.transportError.isEmpty())
            response.error = lookupError(StoreLookup::TransportFailed, reply.transportError);
        else if (reply.tooLarge)
            response.error = lookupError(StoreLookup::TooLarge,
                                         QStringLiteral("The reply is larger than %1 bytes.")
                                             .arg(StoreLookup::kMaximumReplyBytes));
        end(std::move(response));
    }

    void end(StoreLookup::Response response) {
        // deleteLater leaves the object alive until the event loop gets to it, so the other
        // outcome can still arrive. Without this guard it would deliver a second time, with a
        // completion that has already been moved away.
        if (done_)
            return;
        done_ = true;
        timeout_.cancel();
        transfer_.reset();
        if (response.error)
            qCInfo(lcLookup).noquote() << url_.toString() << "-" << response.error->description;
        deliverSoon(std::move(completion_), std::move(response));
        deleteLater();
    }

    QUrl url_;
    StoreLookup::Completion completion_;
    std::unique_ptr<NetworkStack::Transfer> transfer_;
    TaskHandle timeout_;
    bool done_ = false;
};

} // namespace

QUrl StoreLookup::origin(const QString& host) {
    const QString setting = host.trimmed();
    if (setting.isEmpty())
        return {};
    QUrl url(setting.contains(QLatin1String("://")) ? setting : QStringLiteral("//") + setting);
    if (url.scheme().isEmpty())
        url.setScheme(isLoopback(url.host()) ? kHttp : kHttps);
    // Anything beyond an origin is refused rather than trimmed off, so a setting with a path,
    // query or user name gives an invalid URL. A lone "/" is tolerated and removed below.
    if (!url.isValid() || url.host().isEmpty() || !isAllowed(url) || !url.userInfo().isEmpty() ||
        !url.query().isEmpty() || !url.fragment().isEmpty() ||
        (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return {};
    url.setPath({});
    return url;
}

QUrl StoreLookup::lookupURL(const QString& host, const QString& country, quint64 appStoreID,
                            const QString& bundleID) {
    QUrl url = origin(host);
    if (!url.isValid())
        return {};
    url.setPath(u'/' + country + QStringLiteral("/lookup"));
    QUrlQuery query;
    // An id of 0 stands for not known. Country "us" with id 42 gives /us/lookup?id=42; with id 0
    // the bundle identifier is sent instead.
    if (appStoreID != 0)
        query.addQueryItem(QStringLiteral("id"), QString::number(appStoreID));
    else
        query.addQueryItem(QStringLiteral("bundleId"), bundleID);
    url.setQuery(query);
    return url;
}

QUrl StoreLookup::storePage(const QString& storeHost, quint64 appStoreID) {
    const QUrl store = origin(storeHost);
    QUrl page;
    page.setScheme(QStringLiteral("itms-apps"));
    page.setHost(store.host());
    // An origin without an explicit port gives -1, which setPort takes as no port.
    page.setPort(store.port());
    page.setPath(QStringLiteral("/app/id%1").arg(appStoreID));
    return page;
}

QString StoreLookup::storeCountry(const QString& countryCode) {
    static const QRegularExpression twoLetters(QStringLiteral("[A-Za-z]{2}"));
    // Has to come before the letter check, which would turn these digits into "us".
    if (countryCode == QLatin1String("150"))
        return QStringLiteral("eu");
    if (countryCode.isEmpty() || !QString(countryCode).remove(twoLetters).isEmpty())
        return QStringLiteral("us");
    if (countryCode == QLatin1String("GI"))
        return QStringLiteral("GB");
    return countryCode;
}

void StoreLookup::start(const QUrl& url, Completion completion, double timeoutSeconds) {
    // The transfer follows redirects within this address's origin only, so every hop is held
    // to the rule checked here.
    if (!url.isValid() || url.host().isEmpty() || !isAllowed(url)) {
        deliverSoon(std::move(completion),
                    {{}, 0, lookupError(InvalidAddress, QStringLiteral("No store address."))});
        return;
    }
    // Plain http to another machine has already failed as InvalidAddress, so what is refused here
    // is https to another machine.
    if (loopbackOnly() && !isLoopback(url.host())) {
        deliverSoon(
            std::move(completion),
            {{}, 0, lookupError(NotAllowed, QStringLiteral("Lookups stay on this machine."))});
        return;
    }
    // Not leaked: the application is its parent, and the object schedules its own deletion once it
    // has ended.
    new Lookup(url, std::move(completion), timeoutSeconds);
}

void StoreLookup::setLoopbackOnly(bool only) {
    // Read when a lookup starts, so one already in flight is not stopped by a change.
    loopbackOnly() = only;
}

} // namespace platform
