// Opens web addresses and folders in the user's own programs; tests record the requests.
#pragma once

#include <QUrl>

namespace symptora {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Returns false when no program could open url.
    virtual bool openUrl(const QUrl& url) = 0;
};

} // namespace symptora
