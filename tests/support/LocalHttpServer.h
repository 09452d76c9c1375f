#pragma once

#include <QByteArray>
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

// A small HTTP server on 127.0.0.1, on a port the system picks, that gives every request the
// one reply set for it, or no answer at all. It records each request's target
// ("/us/lookup?id=1").
class LocalHttpServer : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        bool answers = true;
    };

    LocalHttpServer();

    // "http://127.0.0.1:PORT", as a host setting.
    QString origin() const;
    void setReply(const Reply& reply) { reply_ = reply; }
    void setJsonReply(const QByteArray& body, int status = 200) { reply_ = {status, body, true}; }
    const QStringList& requests() const { return requests_; }

    // Turns the Qt event loop, and the manual clock's due work, until `done` holds; false when
    // it does not within five seconds of real time.
    static bool waitFor(const std::function<bool()>& done, platform::ManualClock* clock);

private:
    void answer(QTcpSocket* socket);

    QTcpServer server_;
    Reply reply_;
    QStringList requests_;
    QList<QPointer<QTcpSocket>> silent_;
};
