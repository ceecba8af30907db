#include "search/pathology_names.h"

#include "core/kb_query.h"
#include "search/reader_order.h"

namespace symptora {

QStringList allPathologyNames(KbQuery& query) {
    // The engine orders by bytes ("Érysipèle" after "Zona"); the reader's order is made here.
    // Its own order only settles names that differ by case.
    query.setSql(QStringLiteral("select P from Data ORDER BY P ASC"));
    query.open();
    QStringList names;
    names.reserve(query.recordCount());
    for (query.first(); !query.eof(); query.next()) {
        names.append(query.fieldText(QStringLiteral("P")));
    }
    sortForReader(names);
    return names;
}

QStringList pathologyNamesInTableOrder(KbQuery& query) {
    // Without an order the engine may walk the index on P: table order is rowid order.
    query.setSql(QStringLiteral("select P from Data order by rowid"));
    query.open();
    QStringList names;
    names.reserve(query.recordCount());
    for (query.first(); !query.eof(); query.next()) {
        names.append(query.fieldText(QStringLiteral("P")));
    }
    return names;
}

} // namespace symptora
