// Reads a small text resource from the web; tests give their own answers.
#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <chrono>

namespace symptora {

class ContentFetcher {
public:
    virtual ~ContentFetcher() = default;
    // The body of the resource at url, or empty text on any failure.
    virtual QString GetContent(const QUrl& url) = 0;
    // Starts fetching url in the background, so that the next GetContent of the same url
    // waits only for what remains, and never longer than bound from now. Fetchers that
    // cannot work in the background do nothing.
    virtual void prefetch(const QUrl& url, std::chrono::milliseconds bound) {
        Q_UNUSED(url);
        Q_UNUSED(bound);
    }
};

} // namespace symptora
