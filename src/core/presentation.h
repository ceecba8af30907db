// The version status and the presentation message shown when the program starts.
#pragma once

#include "core/product_info.h"

#include <QString>

namespace symptora {

class KbQuery;

// "[Version à jour]", "[Une nouvelle version … est disponible]" or the no-connection status,
// from the whole server text compared as it is (no trimming) with the local version text.
QString versionStatus(const QString& serverText, const QString& localVersion);

struct Presentation {
    QString versionStatus;
    QString message;
};

// The presentation text, lines joined with CR LF.
QString presentationText(const QString& localVersion, const QString& status,
                         const PublisherSettings& publisher);

// Recomputes the status and builds the message. Runs "Select * from data" first: at start-up
// this is the first access to the knowledge base. Throws DbError when that fails.
Presentation MSG_Presentation(KbQuery& query, const QString& localVersion,
                              const QString& serverText, const PublisherSettings& publisher);

} // namespace symptora
