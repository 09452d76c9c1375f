/*
 * Answers HTTP requests over real sockets from within the test's own process. Each connection
 * collects bytes in answer until the headers are complete, then gets its reply and is closed, left
 * silent, or fed by sendChunks as the socket drains. What belongs to one connection is kept in
 * properties on its socket. Everything runs from Qt signals, so nothing is answered unless the
 * event loop turns, as waitFor makes it do.
 */
#include "LocalHttpServer.h"

#include "platform/foundation/Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace {

const char kReceived[] = "received";
// Chunked body bytes still to send on a connection.
const char kChunkedLeft[] = "chunkedLeft";
constexpr qint64 kChunkBytes = 64 * 1024;
// Chunks are written while less than this waits to go out.
constexpr qint64 kQueuedBytes = 256 * 1024;

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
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

LocalHttpServer::LocalHttpServer(const QHostAddress& address) {
    // Port 0 lets the system choose a free port, which origin() reads back.
    server_.listen(address, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so all pending ones are taken.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
}

QString LocalHttpServer::origin() const {
    return QStringLiteral("http://%1:%2")
        .arg(server_.serverAddress().toString())
        .arg(server_.serverPort());
}

void LocalHttpServer::answer(QTcpSocket* socket) {
    const QByteArray received = socket->property(kReceived).toByteArray() + socket->readAll();
    socket->setProperty(kReceived, received);
    // Headers can arrive in pieces. Until the blank line that ends them, nothing is recorded and
    // the next readyRead continues.
    if (!received.contains("\r\n\r\n"))
        return;
    // "GET /path HTTP/1.1"
    const QString target = QString::fromLatin1(received.split(' ').value(1));
    requests_.append(target);
    // The lookup uses the whole target, query included, and falls back to the general reply.
    const Reply reply = replies_.value(target, reply_);
    if (!reply.answers) {
        // The connection stays open without a byte sent, so the client sees a server that hangs,
        // not one that refuses.
        silent_.append(socket);
        return;
    }
    // A 304 answer has no body.
    const QByteArray body = reply.status == 304 ? QByteArray() : reply.body;
    QByteArray response =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    response += "Content-Type: application/json\r\n";
    if (!reply.location.isEmpty())
        response += "Location: " + reply.location + "\r\n";
    if (reply.chunkedBytes > 0) {
        response += "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        socket->write(response);
        socket->setProperty(kChunkedLeft, reply.chunkedBytes);
        // sendChunks stops once enough is queued, and this signal resumes it when some of that has
        // gone out.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { sendChunks(socket); });
        sendChunks(socket);
        return;
    }
    if (reply.status != 304)
        response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n" + body;
    socket->write(response);
    // Closing this way still sends what has been written before the connection ends.
    socket->disconnectFromHost();
}

void LocalHttpServer::sendChunks(QTcpSocket* socket) {
    qint64 left = socket->property(kChunkedLeft).toLongLong();
    while (left > 0 && socket->state() == QAbstractSocket::ConnectedState &&
           socket->bytesToWrite() < kQueuedBytes) {
        const qint64 size = qMin(left, kChunkBytes);
        // A chunk is its size in hexadecimal, a line break, the data and another line break. A
        // body of 100000 bytes goes out as "10000" (65536) and "86a0" (34464).
        socket->write(QByteArray::number(size, 16) + "\r\n" + QByteArray(size, ' ') + "\r\n");
        left -= size;
        chunkedBytesSent_ += size;
    }
    socket->setProperty(kChunkedLeft, left);
    if (left == 0 && socket->state() == QAbstractSocket::ConnectedState) {
        // The value -1 marks the body as ended. It is set before the last write, so a later
        // bytesWritten cannot find 0 left and end the body twice.
        socket->setProperty(kChunkedLeft, -1);
        socket->write("0\r\n\r\n");
        socket->disconnectFromHost();
    }
}

bool LocalHttpServer::waitFor(const std::function<bool()>& done, platform::ManualClock* clock) {
    // The limit is real time, so it also ends a wait whose manual clock stands still.
    const QDeadlineTimer deadline(5000);
    // Wakes the loop now and then, so the clock's due work is looked at.
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // Advancing by 0 leaves the manual time as it is and only lets work that is already due
        // run.
        if (clock)
            clock->advance(0);
    }
    return true;
}
