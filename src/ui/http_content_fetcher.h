// GetContent over HTTP: the publisher's small text files, fetched fresh with a bounded wait.
#pragma once

#include "core/content_fetcher.h"

#include <QtGlobal>
#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace symptora {

class HttpContentFetcher final : public ContentFetcher {
public:
    // A machine without network must still start promptly: the whole fetch gives up after
    // timeout.
    explicit HttpContentFetcher(std::chrono::milliseconds timeout = kDefaultTimeout);
    ~HttpContentFetcher() override;

    // Blocks the calling (user-interface) thread until the answer, a failure or the timeout;
    // user input waits meanwhile. The body is decoded as Windows-1252. Any failure, an answer
    // other than 2xx, or a body larger than kMaxBodyBytes gives empty text.
    QString GetContent(const QUrl& url) override;
    void prefetch(const QUrl& url, std::chrono::milliseconds bound) override;

    static constexpr std::chrono::milliseconds kDefaultTimeout{4000};
    // The files read this way hold a version text; anything this large is not one.
    static constexpr qint64 kMaxBodyBytes = 1024 * 1024;
    static constexpr char kUserAgent[] = "Check";

private:
    struct Fetch;
    std::unique_ptr<Fetch> start(const QUrl& url, std::chrono::milliseconds bound);
    static QString finish(Fetch& fetch);

    std::chrono::milliseconds timeout_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::unique_ptr<Fetch> pending_;
};

} // namespace symptora
