#include "platform/services/stack/QtNetworkStack.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace platform {
namespace {

Q_LOGGING_CATEGORY(lcNetwork, "parlune.network")

QNetworkAccessManager* networkManager() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager && QCoreApplication::instance())
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

// Bytes Qt Network holds for a reply before it stops reading from the connection; the reply
// hands them on as they come.
constexpr qint64 kReadBufferBytes = 64 * 1024;

// One reply, ended once: by its end or by the size limit. The body is counted as it arrives,
// so that a reply without a length (chunked) is broken off at the limit as well. Dropping it
// aborts the reply without a callback.
class ReplyTransfer : public NetworkStack::Transfer {
public:
    ReplyTransfer(QNetworkReply* reply, qint64 maximumBytes, NetworkStack::Finished finished)
        : reply_(reply), maximumBytes_(maximumBytes), finished_(std::move(finished)) {
        reply_->setReadBufferSize(kReadBufferBytes);
        QObject::connect(reply_, &QNetworkReply::metaDataChanged, &context_, [this] {
            const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > maximumBytes_)
                endTooLarge();
        });
        QObject::connect(reply_, &QNetworkReply::readyRead, &context_, [this] { take(); });
        QObject::connect(reply_, &QNetworkReply::finished, &context_, [this] {
            if (take())
                end(answer());
        });
    }
    ~ReplyTransfer() override {
        // The reply goes with the network manager when the application ends first.
        if (!reply_)
            return;
        QObject::disconnect(reply_, nullptr, &context_, nullptr);
        reply_->abort();
        reply_->deleteLater();
    }

private:
    // Takes what has arrived; false once the body passed the limit.
    bool take() {
        data_ += reply_->readAll();
        if (data_.size() <= maximumBytes_)
            return true;
        endTooLarge();
        return false;
    }

    NetworkStack::Reply answer() {
        NetworkStack::Reply answer;
        answer.statusCode = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError code = reply_->error();
        // Qt numbers connection and proxy failures below 200; above are HTTP answers.
        if (code != QNetworkReply::NoError && (answer.statusCode == 0 || code < 200))
            answer.transportError = reply_->errorString();
        answer.data = std::move(data_);
        return answer;
    }

    void endTooLarge() {
        // Aborting finishes the reply at once; that is no answer any more.
        QObject::disconnect(reply_, nullptr, &context_, nullptr);
        reply_->abort();
        data_.clear();
        end({{}, 0, {}, true});
    }

    void end(NetworkStack::Reply answer) {
        if (!finished_)
            return;
        // The callback may drop this transfer.
        const NetworkStack::Finished finished = std::move(finished_);
        finished_ = nullptr;
        QObject::disconnect(reply_, nullptr, &context_, nullptr);
        finished(std::move(answer));
    }

    QPointer<QNetworkReply> reply_;
    qint64 maximumBytes_;
    QByteArray data_;
    NetworkStack::Finished finished_;
    QObject context_;
};

bool hasUsableInterface() {
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack) && !interface.addressEntries().isEmpty())
            return true;
    }
    return false;
}

// The system's network information, loaded on first use; none where no backend serves it.
QNetworkInformation* networkInformation() {
    static bool tried = false;
    if (!tried && QCoreApplication::instance()) {
        tried = true;
        if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            qCInfo(lcNetwork) << "reachability: no network information from the system, "
                                 "reading the network interfaces";
    }
    return QNetworkInformation::instance();
}

} // namespace

std::unique_ptr<NetworkStack::Transfer> QtNetworkStack::get(const QUrl& url, qint64 maximumBytes,
                                                            Finished finished) {
    QNetworkAccessManager* manager = networkManager();
    if (!manager)
        return nullptr;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A redirect is followed only within the address's own scheme, host and port, so that every
    // hop keeps the rules the first one was checked by.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    return std::make_unique<ReplyTransfer>(manager->get(request), maximumBytes,
                                           std::move(finished));
}

Reachability::NetworkStatus QtNetworkStack::status() {
    using Status = Reachability::NetworkStatus;
    const QNetworkInformation* information = networkInformation();
    if (!information || information->reachability() == QNetworkInformation::Reachability::Unknown)
        return hasUsableInterface() ? Status::ReachableViaWiFi : Status::NotReachable;
    if (information->reachability() != QNetworkInformation::Reachability::Online)
        return Status::NotReachable;
    return information->transportMedium() == QNetworkInformation::TransportMedium::Cellular
               ? Status::ReachableViaWWAN
               : Status::ReachableViaWiFi;
}

bool QtNetworkStack::watchStatus(QObject* context, std::function<void()> changed) {
    QNetworkInformation* information = networkInformation();
    if (!information)
        return false;
    QObject::connect(information, &QNetworkInformation::reachabilityChanged, context, changed);
    QObject::connect(information, &QNetworkInformation::transportMediumChanged, context, changed);
    return true;
}

} // namespace platform

extern "C" Q_DECL_EXPORT platform::NetworkStack* parluneNetworkStack() {
    static platform::QtNetworkStack stack;
    return &stack;
}
