#include "LocalHttpServer.h"

#include "platform/foundation/Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace {

const char kReceived[] = "received";

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

LocalHttpServer::LocalHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
}

QString LocalHttpServer::origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void LocalHttpServer::answer(QTcpSocket* socket) {
    const QByteArray received = socket->property(kReceived).toByteArray() + socket->readAll();
    socket->setProperty(kReceived, received);
    if (!received.contains("\r\n\r\n"))
        return;
    // "GET /path HTTP/1.1"
    requests_.append(QString::fromLatin1(received.split(' ').value(1)));
    if (!reply_.answers) {
        silent_.append(socket);
        return;
    }
    // A 304 answer has no body.
    const QByteArray body = reply_.status == 304 ? QByteArray() : reply_.body;
    QByteArray response =
        "HTTP/1.1 " + QByteArray::number(reply_.status) + ' ' + reason(reply_.status) + "\r\n";
    response += "Content-Type: application/json\r\n";
    if (reply_.status != 304)
        response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n" + body;
    socket->write(response);
    socket->disconnectFromHost();
}

bool LocalHttpServer::waitFor(const std::function<bool()>& done, platform::ManualClock* clock) {
    const QDeadlineTimer deadline(5000);
    // Wakes the loop now and then, so the clock's due work is looked at.
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (clock)
            clock->advance(0);
    }
    return true;
}
