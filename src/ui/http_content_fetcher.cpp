#include "ui/http_content_fetcher.h"

#include "core/windows1252.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// Follows the system's proxy configuration for every request of the manager.
class SystemProxyFactory final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

QNetworkRequest freshRequest(const QUrl& url, std::chrono::milliseconds timeout) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(HttpContentFetcher::kUserAgent));
    // Always from the server: no local cache read or written, and no proxy cache either.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // No cookie is sent, none is kept.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    return request;
}

bool isSuccess(const QNetworkReply& reply) {
    if (reply.error() != QNetworkReply::NoError) {
        return false;
    }
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 200 && status.toInt() < 300;
}

} // namespace

HttpContentFetcher::HttpContentFetcher(std::chrono::milliseconds timeout) : timeout_(timeout) {}

HttpContentFetcher::~HttpContentFetcher() = default;

QString HttpContentFetcher::GetContent(const QUrl& url) {
    if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s)) {
        return {};
    }
    if (!manager_) {
        // Kept for the whole run, so a second fetch can reuse an open connection.
        manager_ = std::make_unique<QNetworkAccessManager>();
        manager_->setProxyFactory(new SystemProxyFactory);
        manager_->setCache(nullptr);
    }
    std::unique_ptr<QNetworkReply> reply(manager_->get(freshRequest(url, timeout_)));
    QByteArray body;
    bool tooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        body += reply->readAll();
        if (body.size() > kMaxBodyBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    deadline.start(timeout_);
    if (!reply->isFinished()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (tooLarge || !isSuccess(*reply)) {
        return {};
    }
    body += reply->readAll();
    return fromWindows1252(body);
}

} // namespace symptora
