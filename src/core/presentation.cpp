/*
 * Works out how the local version stands against the text received from the server and sets that
 * status into the start-up message. MSG_Presentation takes the status first, then opens its
 * selection, then builds the message, so a DbError from the query leaves the caller without a
 * result.
 */
#include "core/presentation.h"

#include "core/kb_query.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace symptora {

QString versionStatus(const QString& serverText, const QString& localVersion) {
    if (serverText.isEmpty()) {
        return u"[Vérification de version : Pas de connexion au site web]"_s;
    }
    // A line break after the version text is not another version.
    const QString announced = serverText.trimmed();
    // A reply made only of spaces or line breaks becomes empty here and counts as no connection.
    if (announced.isEmpty()) {
        return u"[Vérification de version : Pas de connexion au site web]"_s;
    }
    // Versions are compared as text, not as numbers: with "2.1" installed, "2.1\r\n" is up to date
    // and "2.10" is announced as new.
    if (announced == localVersion.trimmed()) {
        return u"[Version à jour]"_s;
    }
    return u"[Une nouvelle version "_s + announced + u" est disponible]"_s;
}

QString presentationText(const QString& localVersion, const QString& status,
                         const PublisherSettings& publisher) {
    const QString br = u"\r\n"_s;
    // Two breaks in a row leave a blank line between blocks.
    return QString::fromUtf16(kProductName) + u" Version "_s + localVersion + br +
           QString::fromUtf16(kProductTagline) + br + status + br + br +
           u"Programmation du logiciel"_s + br +
           u"et conception de la base de connaissance par :"_s + br + publisher.authorCredit + br +
           br + publisher.webSite + br + br + u"Date de publication de cette version : "_s +
           QString::fromUtf16(kPublicationDate);
}

Presentation MSG_Presentation(KbQuery& query, const QString& localVersion,
                              const QString& serverText, const PublisherSettings& publisher) {
    Presentation result;
    result.versionStatus = versionStatus(serverText, localVersion);
    // SQLite ignores case in table names, so this reads the table created as Data. The caller's
    // query loses its previous statement and rows.
    query.setSql(u"Select * from data"_s);
    query.open();
    result.message = presentationText(localVersion, result.versionStatus, publisher);
    return result;
}

} // namespace symptora
