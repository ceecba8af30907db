/*
 * Both functions load their own parameterised statement into the caller's query, replacing
 * whatever it held; a read takes the first row found, a write is judged by the number of rows
 * changed.
 */
#include "core/prm_settings.h"

#include "core/kb_query.h"

using namespace Qt::StringLiterals;

namespace symptora {

QString readPrm(KbQuery& query, const QString& key) {
    query.setSql(u"select * from Prm where T = :key"_s);
    query.bindValue(u"key"_s, key);
    query.open();
    return query.eof() ? QString() : query.fieldText(u"V"_s);
}

bool writePrm(KbQuery& query, const QString& key, const QString& value) {
    query.setSql(u"update Prm set V = :value where T = :key"_s);
    query.bindValue(u"value"_s, value);
    query.bindValue(u"key"_s, key);
    return query.execSql() > 0;
}

} // namespace symptora
