// Fixed facts about this release: product name, publication date and the publisher's settings.
#pragma once

#include <QString>
#include <QUrl>

namespace symptora {

inline constexpr char16_t kProductName[] = u"Symptora";
inline constexpr char16_t kPublicationDate[] = u"12 Septembre 2025";
inline constexpr char16_t kProductTagline[] = u"Logiciel d'aide au diagnostic en médecine générale";

// Where the publisher can be reached; set when the program is built.
struct PublisherSettings {
    QString host;         // scheme and host of the publisher's web server
    QString webSite;      // shown to the physician
    QString email;        // shown to the physician
    QString authorCredit; // who wrote the program and its knowledge
    QString socialPage;   // the publisher's social-network page
    QString videoChannel; // the publisher's video channel
};

// The values this program was built with.
PublisherSettings builtPublisherSettings();

// The information file holding the latest version text, on the publisher's server at host.
QUrl informationFileUrl(const QString& host);

} // namespace symptora
