#include "updater/http_download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

using namespace Qt::StringLiterals;

namespace symptora::updater {

std::optional<QByteArray> download(const QUrl& url, const DownloadLimits& limits, QString* error) {
    QNetworkAccessManager manager;
    manager.setCache(nullptr);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setTransferTimeout(static_cast<int>(limits.stallTimeout.count()));
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QByteArray body;
    bool tooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        body += reply->readAll();
        if (body.size() > limits.maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        loop.exec();
    }
    const QString what = u"le téléchargement de "_s + url.toDisplayString() + u" a échoué"_s;
    if (tooLarge) {
        *error = what + u" (fichier trop volumineux)"_s;
        return std::nullopt;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        *error = status != 0 ? what + u" (HTTP "_s + QString::number(status) + u')'
                             : what + u" ("_s + reply->errorString() + u')';
        return std::nullopt;
    }
    body += reply->readAll();
    return body;
}

} // namespace symptora::updater
