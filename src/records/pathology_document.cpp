/*
 * Finds a pathology by its full name and prepares its columns for display. The lookup combines one
 * bound pattern per line of the name with a length condition, and copies the first row into a
 * plain structure. The sign and exam columns are then split, converted and sorted by one shared
 * helper, which differs between them only in its treatment of "0".
 */
#include "records/pathology_document.h"

#include "core/kb_query.h"
#include "search/kb_lines.h"
#include "search/reader_order.h"
#include "search/text_lines.h"

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// A line of the name between "%" wildcards, its own "%", "_" and "\" taken literally.
QString containsLiterally(const QString& line) {
    QString escaped;
    escaped.reserve(line.size() + 2);
    for (const QChar c : line) {
        // The backslash is escaped too, since it is the ESCAPE character of the statement: "a_b"
        // becomes "%a\_b%".
        if (c == u'%' || c == u'_' || c == u'\\') {
            escaped.append(u'\\');
        }
        escaped.append(c);
    }
    return u"%"_s + escaped + u"%"_s;
}

QStringList displayLines(const QString& column, bool skipNone) {
    QStringList lines;
    for (const QString& line : splitLines(column)) {
        // The test is on the stored line, before GetSC converts it.
        if (skipNone && line == u"0"_s) {
            continue;
        }
        lines.append(GetSC(line));
    }
    // Sorting comes after conversion, so the order follows the text the reader sees.
    sortForReader(lines);
    return lines;
}

} // namespace

PathologyRow findPathology(KbQuery& query, const QString& name) {
    QStringList conditions;
    const QStringList lines = splitLines(name);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        conditions.append(u"P LIKE :p%1 ESCAPE '\\'"_s.arg(i));
    }
    // A pattern alone accepts longer names: "Cystite aiguë" has 13 characters and "Cholécystite
    // aiguë" 18, so the length rules the second out. This condition is added even when the name
    // yields no line, which keeps the where clause from being empty.
    conditions.append(u"LEN(P) = :len"_s);
    query.setSql(u"select P, S, E, D, T from Data where "_s + conditions.join(u" and "_s));
    // The numbering must match that of the conditions built above, :p0 for the first line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        query.bindValue(u":p%1"_s.arg(i), containsLiterally(lines.at(i)));
    }
    query.bindValue(u":len"_s, static_cast<qint64>(name.size()));
    query.open();
    PathologyRow row;
    query.first();
    if (query.eof()) {
        return row;
    }
    row.found = true;
    row.P = query.fieldText(u"P"_s);
    row.S = query.fieldText(u"S"_s);
    row.E = query.fieldText(u"E"_s);
    row.D = query.fieldText(u"D"_s);
    row.T = query.fieldText(u"T"_s);
    return row;
}

QStringList signDisplayLines(const QString& S) {
    return displayLines(S, false);
}

QStringList examDisplayLines(const QString& E) {
    return displayLines(E, true);
}

bool isStarMarked(const QString& rawColumn, const QString& line) {
    return rawColumn.contains(u"*"_s + line);
}

} // namespace symptora
