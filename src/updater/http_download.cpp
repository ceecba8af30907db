/*
 * Fetches a URL by HTTP and blocks until it ends, delivering the body to a file or to memory. Both
 * entry points share fetch, which runs its own event loop and hands chunks to a sink, while a size
 * limit, a stall timeout, a deadline and a cancel flag can each stop it. An empty result from
 * fetch means success; otherwise it carries the kind of failure and a French text. downloadToFile
 * removes its partial file on failure, and download returns no body.
 */
#include "updater/http_download.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace symptora::updater {

namespace {

// Qt's own error texts are English: the physician reads one of these instead.
QString networkDescription(QNetworkReply::NetworkError error, int status) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return u"le serveur a refusé la connexion"_s;
    case QNetworkReply::HostNotFoundError:
        return u"le serveur est introuvable (vérifiez la connexion à Internet)"_s;
    case QNetworkReply::TimeoutError:
    // The aborts made by fetch itself return before this text is chosen, so a cancelled operation
    // here comes from the transfer timeout.
    case QNetworkReply::OperationCanceledError:
        return u"le serveur ne répond pas"_s;
    case QNetworkReply::RemoteHostClosedError:
        return u"le téléchargement a été interrompu avant la fin"_s;
    case QNetworkReply::SslHandshakeFailedError:
        return u"la connexion sécurisée au serveur a échoué"_s;
    case QNetworkReply::ContentNotFoundError:
        return u"le fichier est introuvable sur le serveur (HTTP 404)"_s;
    default:
        break;
    }
    if (status != 0) {
        return u"le serveur a répondu par une erreur (HTTP "_s + QString::number(status) + u')';
    }
    return u"le réseau n'a pas permis le téléchargement"_s;
}

// One request, its body handed chunk by chunk to sink; sink returns false to stop (disk).
std::optional<DownloadFailure> fetch(const QUrl& url, const DownloadLimits& limits,
                                     const std::atomic_bool& cancel,
                                     const std::function<bool(const QByteArray&)>& sink) {
    QNetworkAccessManager manager;
    manager.setCache(nullptr);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    // Counts only silence and starts again with each progress; a server that trickles bytes is
    // ended by the deadline timer below.
    request.setTransferTimeout(static_cast<int>(limits.stallTimeout.count()));
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // The reply keeps nothing once read: the body goes to the sink as it comes.
    reply->setReadBufferSize(1 << 20);
    qint64 received = 0;
    std::optional<DownloadFailure> stopped;
    auto stop = [&](DownloadFailure::Kind kind, const QString& why) {
        // The first reason wins. It is stored before abort(), which finishes the reply with an
        // error of its own that must not replace it.
        if (!stopped) {
            stopped = DownloadFailure{kind, why};
            reply->abort();
        }
    };
    auto drain = [&] {
        while (!stopped && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(65536);
            received += chunk.size();
            // The limit is checked before the sink sees the chunk. With a limit of 100000, a first
            // chunk of 65536 is passed on, a second full one makes 131072 and is refused; a body
            // of exactly 100000 is accepted.
            if (received > limits.maxBytes) {
                stop(DownloadFailure::Kind::TooLarge, u"le fichier est trop volumineux"_s);
            } else if (!sink(chunk)) {
                stop(DownloadFailure::Kind::Disk, u"impossible d'enregistrer le fichier"_s);
            }
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the limit ends the request early; drain still counts, since a
        // server may declare none or a wrong one.
        if (length.isValid() && length.toLongLong() > limits.maxBytes) {
            stop(DownloadFailure::Kind::TooLarge, u"le fichier est trop volumineux"_s);
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
        stop(DownloadFailure::Kind::TooSlow, u"le serveur ne répond pas assez vite"_s);
    });
    deadline.start(limits.deadline);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, reply.get(), [&] {
        // An atomic flag sends no signal, so it is polled; a cancel is noticed within about 50 ms.
        if (cancel.load()) {
            stop(DownloadFailure::Kind::Cancelled, u"la mise à jour a été annulée"_s);
        }
    });
    watch.start(50);
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that had already finished would not quit the loop, which would then wait for ever.
    if (!reply->isFinished()) {
        loop.exec();
    }
    if (stopped) {
        return stopped;
    }
    // Bytes may still be in the buffer when finished arrives, and they can pass the limit or fail
    // to be stored, hence the second check.
    drain();
    if (stopped) {
        return stopped;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The network's verdict first: a body cut short still came with "200".
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        return DownloadFailure{DownloadFailure::Kind::Network,
                               networkDescription(reply->error(), status)};
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // With 1000 bytes declared and 900 received the body is short even though no error was
    // reported.
    if (length.isValid() && length.toLongLong() != received) {
        return DownloadFailure{DownloadFailure::Kind::Network,
                               networkDescription(QNetworkReply::RemoteHostClosedError, status)};
    }
    return std::nullopt;
}

} // namespace

std::optional<DownloadFailure> downloadToFile(const QUrl& url, const QString& path,
                                              const DownloadLimits& limits,
                                              const std::atomic_bool& cancel) {
    std::optional<DownloadFailure> failure;
    {
        // The inner scope closes the file before QFile::remove below, since Windows does not
        // normally delete a file that is still open.
        QFile file(path);
        // Unbuffered: a full disk is seen at the write that meets it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            return DownloadFailure{DownloadFailure::Kind::Disk,
                                   u"impossible d'enregistrer le fichier"_s};
        }
        failure = fetch(url, limits, cancel, [&file](const QByteArray& chunk) {
            return file.write(chunk) == chunk.size();
        });
        if (!failure && !file.flush()) {
            failure = DownloadFailure{DownloadFailure::Kind::Disk,
                                      u"impossible d'enregistrer le fichier"_s};
        }
    }
    if (failure) {
        QFile::remove(path);
    }
    return failure;
}

// failure is written only when nothing is returned, and must not be null. The whole body stays in
// memory, bounded by limits.maxBytes.
std::optional<QByteArray> download(const QUrl& url, const DownloadLimits& limits,
                                   const std::atomic_bool& cancel, DownloadFailure* failure) {
    QByteArray body;
    const std::optional<DownloadFailure> failed =
        fetch(url, limits, cancel, [&body](const QByteArray& chunk) {
            body += chunk;
            return true;
        });
    if (failed) {
        *failure = *failed;
        return std::nullopt;
    }
    return body;
}

} // namespace symptora::updater
