#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace platform {
class ManualClock;
}

// A small HTTP server on 127.0.0.1 (or another loopback address), on a port the system picks,
// that gives every request the one reply set for it, or no answer at all. It records each
// request's target ("/us/lookup?id=1").
class LocalHttpServer : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        bool answers = true;
        // Sent as the "Location" header when not empty.
        QByteArray location = {};
        // When not 0, the body is this many bytes sent in chunks without a length, written
        // only as fast as the connection takes them.
        qint64 chunkedBytes = 0;
    };

    explicit LocalHttpServer(const QHostAddress& address = QHostAddress::LocalHost);

    // "http://ADDRESS:PORT", as a host setting.
    QString origin() const;
    void setReply(const Reply& reply) { reply_ = reply; }
    void setJsonReply(const QByteArray& body, int status = 200) { reply_ = {status, body, true}; }
    // The reply for requests of one target, in place of the one set for all.
    void setReplyAt(const QString& target, const Reply& reply) { replies_.insert(target, reply); }
    const QStringList& requests() const { return requests_; }
    // Bytes of chunked bodies written so far.
    qint64 chunkedBytesSent() const { return chunkedBytesSent_; }

    // Turns the Qt event loop, and the manual clock's due work, until `done` holds; false when
    // it does not within five seconds of real time.
    static bool waitFor(const std::function<bool()>& done, platform::ManualClock* clock);

private:
    void answer(QTcpSocket* socket);
    // Writes the next chunks while the connection has room for them.
    void sendChunks(QTcpSocket* socket);

    QTcpServer server_;
    Reply reply_;
    QHash<QString, Reply> replies_;
    QStringList requests_;
    qint64 chunkedBytesSent_ = 0;
    QList<QPointer<QTcpSocket>> silent_;
};
