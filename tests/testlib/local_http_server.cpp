/*
 * Serves canned HTTP answers from the event loop. Each accepted socket calls serve when data
 * comes; serve collects the headers, records the request and, unless the server is silent, looks
 * up the answer by path and sends the head. The body then goes out in one piece, a byte at a time
 * on a timer, or as a stream of zeros, and the server closes the connection at the end. Timers and
 * callbacks are tied to the socket, so they go with it.
 */
#include "testlib/local_http_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace symptora::test {

LocalHttpServer::LocalHttpServer() {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LocalHttpServer::host() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

QUrl LocalHttpServer::url(const QString& path) const {
    return QUrl(host() + path);
}

void LocalHttpServer::serve(QTcpSocket* socket) {
    // A request may arrive in pieces: keep what came until the headers are complete.
    QByteArray request = socket->property("buffer").toByteArray() + socket->readAll();
    if (!request.contains("\r\n\r\n")) {
        socket->setProperty("buffer", request);
        return;
    }
    requests_.append(request);
    if (silent_) {
        return;
    }
    const QByteArray path = request.split(' ').value(1);
    Answer reply = answers_.value(path, Answer{404, QByteArray("not found")});
    // Taken before any cut: a body of 100 bytes with cutAfter 40 still announces 100.
    const qint64 length = reply.zeroBytes > 0 ? reply.zeroBytes : reply.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n" +
                      "Content-Type: application/octet-stream\r\n";
    if (reply.declareLength) {
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    socket->write(head + "Connection: close\r\n\r\n");
    if (reply.zeroBytes > 0) {
        streamZeros(socket, reply.zeroBytes);
        return;
    }
    if (reply.cutAfter >= 0) {
        reply.body = reply.body.left(reply.cutAfter);
    }
    if (reply.trickleMs > 0) {
        trickle(socket, reply.body, reply.trickleMs);
        return;
    }
    socket->write(reply.body);
    bodyBytesSent_ += reply.body.size();
    if (reply.cutAfter >= 0) {
        // abort() throws away unsent data, so the part to be delivered is flushed first.
        socket->flush();
        socket->abort();
    } else {
        socket->disconnectFromHost();
    }
}

void LocalHttpServer::trickle(QTcpSocket* socket, const QByteArray& body, int everyMs) {
    auto* timer = new QTimer(socket);
    // Shared so that the count outlives this call. A body of 3 bytes goes out on three ticks and
    // the fourth closes.
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [this, socket, timer, body, sent] {
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
        ++bodyBytesSent_;
    });
    timer->start(everyMs);
}

void LocalHttpServer::streamZeros(QTcpSocket* socket, qint64 count) {
    // Written as the client reads, never held whole.
    auto left = std::make_shared<qint64>(count);
    auto more = [this, socket, left] {
        static const QByteArray chunk(256 * 1024, '\0');
        // The queue is topped up until it holds 1 MiB or more; a count of 600000 goes as 262144,
        // 262144 and 75712 bytes.
        while (*left > 0 && socket->bytesToWrite() < 4 * chunk.size()) {
            const qint64 n = std::min<qint64>(*left, chunk.size());
            socket->write(chunk.constData(), n);
            *left -= n;
            bodyBytesSent_ += n;
        }
        // -1 marks the end, so later bytesWritten signals do not close again.
        if (*left == 0) {
            *left = -1;
            socket->disconnectFromHost();
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

quint16 refusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), after which serverPort() returns 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace symptora::test
