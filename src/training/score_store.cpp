/*
 * Reads, extends and empties the Score table over a borrowed connection, which must outlive the
 * store. No records are cached, so all() queries the table again on each call.
 */
#include "training/score_store.h"

#include "core/kb_query.h"

using namespace Qt::StringLiterals;

namespace symptora {

QList<ScoreRecord> ScoreStore::all() {
    KbQuery query(connection_);
    query.setSql(u"select * from Score"_s);
    query.open();
    QList<ScoreRecord> records;
    records.reserve(query.recordCount());
    // Fields are fetched by name, so the column order behind "select *" does not matter.
    for (query.first(); !query.eof(); query.next()) {
        records.append({query.fieldText(u"Date_Heure"_s), query.field(u"J"_s).toInt(),
                        query.field(u"T"_s).toInt(), query.fieldText(u"S"_s)});
    }
    return records;
}

void ScoreStore::append(const ScoreRecord& record) {
    execStatement(connection_, u"INSERT INTO Score (Date_Heure, J, T, S) VALUES (:d, :j, :t, :s)"_s,
                  {{u":d"_s, record.Date_Heure},
                   {u":j"_s, record.J},
                   {u":t"_s, record.T},
                   {u":s"_s, record.S}});
}

void ScoreStore::clear() {
    // Without a where clause this removes the rows but leaves the table itself.
    execStatement(connection_, u"DELETE from Score"_s);
}

} // namespace symptora
