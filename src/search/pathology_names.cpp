#include "search/pathology_names.h"

#include "core/kb_query.h"

namespace symptora {

QStringList allPathologyNames(KbQuery& query) {
    query.setSql(QStringLiteral("select * from Data ORDER BY P ASC"));
    query.open();
    QStringList names;
    names.reserve(query.recordCount());
    for (query.first(); !query.eof(); query.next()) {
        names.append(query.fieldText(QStringLiteral("P")));
    }
    return names;
}

} // namespace symptora
