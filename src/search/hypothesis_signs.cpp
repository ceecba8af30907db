/*
 * Reads the S text of a pathology from Data, descrambles it and takes the sign name of each line
 * in order.
 */
#include "search/hypothesis_signs.h"

#include "core/descrambler.h"
#include "core/kb_query.h"
#include "search/kb_lines.h"
#include "search/text_lines.h"

namespace symptora {

QStringList hypothesisSigns(KbQuery& query, const QString& pathology) {
    query.setSql(QStringLiteral("select S from Data where P = :p ORDER BY F DESC, rowid ASC"));
    query.bindValue(QStringLiteral(":p"), pathology);
    query.open();
    QString lines;
    for (query.first(); !query.eof(); query.next()) {
        // Each row overwrites the one before; with F descending, the lowest remains.
        lines = query.fieldText(QStringLiteral("S"));
    }
    QStringList signs;
    for (const QString& line : splitLines(Descramble(lines, knowledgeBaseKey(), false, true))) {
        signs.append(GetSC(line));
    }
    return signs;
}

} // namespace symptora
