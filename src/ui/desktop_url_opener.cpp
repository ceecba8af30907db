/*
 * Delegates to Qt's desktop services; false means no launch was made.
 */
#include "ui/desktop_url_opener.h"

#include <QDesktopServices>

namespace symptora {

bool DesktopUrlOpener::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace symptora
