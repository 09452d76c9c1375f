#include "platform/services/StoreLookup.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Scheduler.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcLookup, "parlune.lookup")

const QString kHttp = QStringLiteral("http");
const QString kHttps = QStringLiteral("https");

bool& loopbackOnly() {
    static bool only = false;
    return only;
}

bool isLoopback(const QString& host) {
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

Error lookupError(StoreLookup::ErrorCode code, const QString& description) {
    return {QString::fromLatin1(kStoreLookupErrorDomain), code, description};
}

void deliverSoon(StoreLookup::Completion completion, StoreLookup::Response response) {
    Scheduler::shared().runSoon([completion = std::move(completion),
                                 response = std::move(response)] { completion(response); });
}

QNetworkAccessManager* networkManager() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager && QCoreApplication::instance())
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

// One transfer in flight: it ends once, by the reply, the size limit or the time-out.
class Transfer : public QObject {
public:
    Transfer(QNetworkReply* reply, StoreLookup::Completion completion, double timeoutSeconds)
        : reply_(reply), completion_(std::move(completion)) {
        reply_->setParent(this);
        connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            if (received > StoreLookup::kMaximumReplyBytes)
                fail(lookupError(StoreLookup::TooLarge,
                                 QStringLiteral("The reply is larger than %1 bytes.")
                                     .arg(StoreLookup::kMaximumReplyBytes)));
        });
        connect(reply_, &QNetworkReply::finished, this, [this] { finish(); });
        QPointer<Transfer> self(this);
        timeout_ = Scheduler::shared().runAfter(timeoutSeconds, [self] {
            if (self)
                self->fail(
                    lookupError(StoreLookup::TimedOut, QStringLiteral("The request timed out.")));
        });
    }

private:
    void finish() {
        if (done_)
            return;
        StoreLookup::Response response;
        response.statusCode = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.data = reply_->readAll();
        const QNetworkReply::NetworkError code = reply_->error();
        // Qt numbers connection and proxy failures below 200; above are HTTP answers.
        const bool transportFailed =
            code != QNetworkReply::NoError && (response.statusCode == 0 || code < 200);
        if (transportFailed)
            response.error = lookupError(StoreLookup::TransportFailed, reply_->errorString());
        else if (response.data.size() > StoreLookup::kMaximumReplyBytes)
            response.error = lookupError(StoreLookup::TooLarge,
                                         QStringLiteral("The reply is larger than %1 bytes.")
                                             .arg(StoreLookup::kMaximumReplyBytes));
        end(std::move(response));
    }

    void fail(const Error& error) {
        if (done_)
            return;
        StoreLookup::Response response;
        response.error = error;
        end(std::move(response));
        reply_->abort();
    }

    void end(StoreLookup::Response response) {
        done_ = true;
        timeout_.cancel();
        if (response.error)
            qCInfo(lcLookup).noquote()
                << reply_->url().toString() << "-" << response.error->description;
        deliverSoon(std::move(completion_), std::move(response));
        deleteLater();
    }

    QNetworkReply* reply_;
    StoreLookup::Completion completion_;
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
    const bool allowed =
        url.scheme() == kHttps || (url.scheme() == kHttp && isLoopback(url.host()));
    if (!url.isValid() || url.host().isEmpty() || !allowed || !url.userInfo().isEmpty() ||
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
    page.setPort(store.port());
    page.setPath(QStringLiteral("/app/id%1").arg(appStoreID));
    return page;
}

QString StoreLookup::storeCountry(const QString& countryCode) {
    static const QRegularExpression twoLetters(QStringLiteral("[A-Za-z]{2}"));
    if (countryCode == QLatin1String("150"))
        return QStringLiteral("eu");
    if (countryCode.isEmpty() || !QString(countryCode).remove(twoLetters).isEmpty())
        return QStringLiteral("us");
    if (countryCode == QLatin1String("GI"))
        return QStringLiteral("GB");
    return countryCode;
}

void StoreLookup::start(const QUrl& url, Completion completion, double timeoutSeconds) {
    const bool web = url.isValid() && (url.scheme() == kHttps || url.scheme() == kHttp);
    if (!web) {
        deliverSoon(std::move(completion),
                    {{}, 0, lookupError(InvalidAddress, QStringLiteral("No store address."))});
        return;
    }
    if (loopbackOnly() && !isLoopback(url.host())) {
        deliverSoon(
            std::move(completion),
            {{}, 0, lookupError(NotAllowed, QStringLiteral("Lookups stay on this machine."))});
        return;
    }
    QNetworkAccessManager* manager = networkManager();
    if (!manager) {
        deliverSoon(std::move(completion),
                    {{}, 0, lookupError(TransportFailed, QStringLiteral("No network access."))});
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    new Transfer(manager->get(request), std::move(completion), timeoutSeconds);
}

void StoreLookup::setLoopbackOnly(bool only) {
    loopbackOnly() = only;
}

} // namespace platform
