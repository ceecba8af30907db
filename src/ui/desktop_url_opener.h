// Opens addresses and folders through the desktop (default browser, file browser).
#pragma once

#include "ui/url_opener.h"

namespace symptora {

class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override;
};

} // namespace symptora
