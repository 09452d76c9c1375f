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

// One reply, ended once: by its end or by the size limit. Dropping it aborts the reply
// without a callback.
class ReplyTransfer : public NetworkStack::Transfer {
public:
    ReplyTransfer(QNetworkReply* reply, qint64 maximumBytes, NetworkStack::Finished finished)
        : reply_(reply), finished_(std::move(finished)) {
        QObject::connect(reply_, &QNetworkReply::downloadProgress, &context_,
                         [this, maximumBytes](qint64 received, qint64) {
                             if (received > maximumBytes)
                                 end({{}, 0, {}, true});
                         });
        QObject::connect(reply_, &QNetworkReply::finished, &context_,
                         [this, maximumBytes] { end(answer(maximumBytes)); });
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
    NetworkStack::Reply answer(qint64 maximumBytes) const {
        NetworkStack::Reply answer;
        answer.statusCode = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.data = reply_->readAll();
        const QNetworkReply::NetworkError code = reply_->error();
        // Qt numbers connection and proxy failures below 200; above are HTTP answers.
        if (code != QNetworkReply::NoError && (answer.statusCode == 0 || code < 200))
            answer.transportError = reply_->errorString();
        else if (answer.data.size() > maximumBytes)
            answer.tooLarge = true;
        return answer;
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
