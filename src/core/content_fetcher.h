// Reads a small text resource from the web; tests give their own answers.
#pragma once

#include <QString>
#include <QUrl>

namespace symptora {

class ContentFetcher {
public:
    virtual ~ContentFetcher() = default;
    // The body of the resource at url, or empty text on any failure.
    virtual QString GetContent(const QUrl& url) = 0;
};

} // namespace symptora
