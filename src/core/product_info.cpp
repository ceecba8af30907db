/*
 * Supplies the publisher details compiled into the program and builds the address of the
 * information file from a host.
 */
#include "core/product_info.h"

#include "core/publisher_settings.h"

using namespace Qt::StringLiterals;

namespace symptora {

PublisherSettings builtPublisherSettings() {
    // Filled by position: all six fields are strings, so a swapped pair would still compile.
    return {QString::fromUtf8(SYMPTORA_PUBLISHER_HOST_UTF8),
            QString::fromUtf8(SYMPTORA_PUBLISHER_SITE_UTF8),
            QString::fromUtf8(SYMPTORA_PUBLISHER_EMAIL_UTF8),
            QString::fromUtf8(SYMPTORA_AUTHOR_CREDIT_UTF8),
            QString::fromUtf8(SYMPTORA_PUBLISHER_SOCIAL_UTF8),
            QString::fromUtf8(SYMPTORA_PUBLISHER_VIDEO_UTF8)};
}

QUrl informationFileUrl(const QString& host) {
    QString base = host;
    // "host", "host/" and "host//" all give "host/Files/Other/Symptora.syx".
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    return QUrl(base + u"/Files/Other/Symptora.syx"_s);
}

} // namespace symptora
