/*
 * Fetches a small text by HTTP and returns it synchronously. start launches a request whose body
 * gathers in a Fetch as data arrives, and finish waits for its end in a local event loop and
 * decodes it. prefetch parks one such Fetch in pending_, and the next GetContent adopts it if the
 * URL matches, or else starts its own. Failures of every kind come out as an empty string, so
 * callers cannot tell them from an empty body.
 */
#include "ui/http_content_fetcher.h"

#include "core/windows1252.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>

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
    // This limit restarts whenever bytes move, so a slow trickle could outlast it; the deadline
    // kept in Fetch bounds the total.
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    return request;
}

bool isSuccess(const QNetworkReply& reply) {
    if (reply.error() != QNetworkReply::NoError) {
        return false;
    }
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is absent when no HTTP answer came. A 304 fails here even though it is no network
    // error.
    return status.isValid() && status.toInt() >= 200 && status.toInt() < 300;
}

} // namespace

// One request under way: its reply, what has arrived, and when it is given up.
struct HttpContentFetcher::Fetch {
    QUrl url;
    std::unique_ptr<QNetworkReply> reply;
    QByteArray body;
    bool tooLarge = false;
    QDeadlineTimer deadline;
};

HttpContentFetcher::HttpContentFetcher(std::chrono::milliseconds timeout) : timeout_(timeout) {}

// Defined here because the unique_ptr members need complete types to delete. pending_ is declared
// after manager_ and so is destroyed first, its reply before the manager that created it.
HttpContentFetcher::~HttpContentFetcher() = default;

std::unique_ptr<HttpContentFetcher::Fetch> HttpContentFetcher::start(
    const QUrl& url, std::chrono::milliseconds bound) {
    // Other schemes, such as file, are refused before any request; the null result becomes empty
    // text in GetContent.
    if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s)) {
        return nullptr;
    }
    if (!manager_) {
        // Kept for the whole run, so a second fetch can reuse an open connection.
        manager_ = std::make_unique<QNetworkAccessManager>();
        // The manager takes ownership of the factory.
        manager_->setProxyFactory(new SystemProxyFactory);
        manager_->setCache(nullptr);
    }
    auto fetch = std::make_unique<Fetch>();
    fetch->url = url;
    fetch->deadline = QDeadlineTimer(bound);
    fetch->reply.reset(manager_->get(freshRequest(url, bound)));
    // The Fetch lives on the heap, so this pointer stays valid when its unique_ptr moves into or
    // out of pending_. The connection ends with the reply, which the Fetch owns.
    Fetch* raw = fetch.get();
    QObject::connect(raw->reply.get(), &QNetworkReply::readyRead, raw->reply.get(), [raw] {
        raw->body += raw->reply->readAll();
        // Exactly 1,048,576 bytes still pass; one more aborts the transfer.
        if (raw->body.size() > kMaxBodyBytes) {
            raw->tooLarge = true;
            raw->reply->abort();
        }
    });
    return fetch;
}

QString HttpContentFetcher::finish(Fetch& fetch) {
    QNetworkReply& reply = *fetch.reply;
    if (!reply.isFinished()) {
        QEventLoop loop;
        QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &reply, &QNetworkReply::abort);
        // Time spent since start counts: with a bound of 1000 ms and 700 ms gone, at most 300 ms
        // remain. A deadline already passed gives 0, and the abort follows as soon as the loop
        // runs.
        deadline.start(std::max<qint64>(fetch.deadline.remainingTime(), 0));
        if (!reply.isFinished()) {
            // Both normal completion and abort emit finished, which ends this loop.
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    if (fetch.tooLarge || !isSuccess(reply)) {
        return {};
    }
    fetch.body += reply.readAll();
    return fromWindows1252(fetch.body);
}

void HttpContentFetcher::prefetch(const QUrl& url, std::chrono::milliseconds bound) {
    // The bound can shorten the constructor's timeout but not extend it. A prefetch still pending
    // is dropped, and a refused URL leaves nothing pending.
    pending_ = start(url, std::min(bound, timeout_));
}

QString HttpContentFetcher::GetContent(const QUrl& url) {
    // Moving it out means a prefetch serves at most one call, whatever its URL. If it matches but
    // failed, the result is empty text, with no second attempt.
    std::unique_ptr<Fetch> fetch = std::move(pending_);
    if (!fetch || fetch->url != url) {
        fetch = start(url, timeout_);
    }
    return fetch ? finish(*fetch) : QString();
}

} // namespace symptora
