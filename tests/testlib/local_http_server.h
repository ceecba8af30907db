// A tiny HTTP server on 127.0.0.1 for tests: canned answers per path, requests recorded.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

namespace symptora::test {

class LocalHttpServer final : public QTcpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        // Misbehaviours, for the updater's tests.
        qint64 cutAfter = -1;      // the connection is dropped after this many body bytes
        int trickleMs = 0;         // one body byte every trickleMs milliseconds
        qint64 zeroBytes = 0;      // instead of body: this many zero bytes, streamed
        bool declareLength = true; // false: no Content-Length, the end is the connection's
    };

    // Listens on a free port of 127.0.0.1.
    LocalHttpServer();

    // The answer for path; any other path gets 404.
    void answer(const QByteArray& path, Answer reply) { answers_.insert(path, std::move(reply)); }
    // Accepted connections get no answer at all.
    void setSilent(bool silent) { silent_ = silent; }

    QString host() const; // "http://127.0.0.1:<port>"
    QUrl url(const QString& path) const;

    // Each request received: its request line and headers, as sent.
    const QList<QByteArray>& requests() const { return requests_; }

    // Body bytes written to every connection so far.
    qint64 bodyBytesSent() const { return bodyBytesSent_; }

private:
    void serve(QTcpSocket* socket);
    void trickle(QTcpSocket* socket, const QByteArray& body, int everyMs);
    void streamZeros(QTcpSocket* socket, qint64 count);

    QHash<QByteArray, Answer> answers_;
    QList<QByteArray> requests_;
    bool silent_ = false;
    qint64 bodyBytesSent_ = 0;
};

// A port of 127.0.0.1 where nothing listens: connections to it are refused.
quint16 refusedPort();

} // namespace symptora::test
