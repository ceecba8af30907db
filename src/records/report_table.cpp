/*
 * Replaces, reads back and empties the content of the table report; the order of the rows rests on
 * rowid, which grows with each insert into the emptied table.
 */
#include "records/report_table.h"

#include "core/kb_query.h"

using namespace Qt::StringLiterals;

namespace symptora {

void fillReportRows(KbConnection& connection, const std::vector<ReportRow>& rows) {
    KbTransaction transaction(connection);
    KbQuery query(connection);
    query.setSql(u"delete from report"_s);
    query.execSql();
    for (const ReportRow& row : rows) {
        query.setSql(u"insert into report (P, F) values (:p, :f)"_s);
        query.bindValue(u"p"_s, row.P);
        query.bindValue(u"f"_s, row.F);
        query.execSql();
    }
    transaction.commit();
}

std::vector<ReportRow> readReportRows(KbConnection& connection) {
    KbQuery query(connection);
    query.setSql(u"select P, F from report order by rowid"_s);
    query.open();
    std::vector<ReportRow> rows;
    rows.reserve(static_cast<size_t>(query.recordCount()));
    for (query.first(); !query.eof(); query.next()) {
        // Only P and F are stored, so a row filled with urgent set comes back with urgent false
        // and compares unequal to its original.
        rows.push_back({query.fieldText(u"P"_s), query.fieldText(u"F"_s)});
    }
    return rows;
}

void clearReportRows(KbConnection& connection) {
    execStatement(connection, u"delete from report"_s);
}

} // namespace symptora
