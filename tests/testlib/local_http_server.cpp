#include "testlib/local_http_server.h"

#include <QTcpSocket>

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
    const Answer reply = answers_.value(path, Answer{404, QByteArray("not found")});
    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n" +
                          "Content-Type: text/plain\r\n" +
                          "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n" +
                          "Connection: close\r\n\r\n" + reply.body;
    socket->write(response);
    socket->disconnectFromHost();
}

quint16 refusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace symptora::test
