/*
 * Compiles the knowledge-base sources into one database file. buildKnowledgeBase works on a
 * ".part" file beside the output: fill creates the schema, then writes the pathologies, both
 * vocabularies, the measures and the stop words in one transaction, after which the version label
 * is added and the file takes its final name. The sources are taken as already checked, since
 * values are converted here without any report of a bad one.
 */
#include "kb_builder.h"

#include "core/db_error.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "core/kb_schema.h"
#include "core/version_label.h"
#include "kb_measures.h"
#include "markup_rtf.h"

#include <QFile>

namespace symptora::kbtool {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Keeps the source order and puts CRLF between lines, not after the last; an empty list gives an
// empty string.
QString joinLines(const QList<SourceLine>& lines) {
    QStringList texts;
    for (const SourceLine& line : lines) {
        texts.append(line.text);
    }
    return texts.join(kCrLf);
}

void insertVocabulary(KbConnection& connection, const QString& table,
                      const QList<VocabularyRow>& rows) {
    KbQuery query(connection);
    // Only SC has the G and C columns, so the statement and its bindings must branch together. The
    // table name is spliced in because SQL placeholders stand for values, not identifiers; the
    // callers pass the literals SC and EC.
    const bool signs = table == u"SC";
    for (const VocabularyRow& row : rows) {
        query.setSql(signs ? QStringLiteral("INSERT INTO SC (S, X, A, Exp, Sup, G, C) "
                                            "VALUES (:s, :x, :a, :exp, :sup, :g, :c)")
                           : QStringLiteral("INSERT INTO %1 (S, X, A, Exp, Sup) "
                                            "VALUES (:s, :x, :a, :exp, :sup)")
                                 .arg(table));
        if (signs) {
            query.bindValue(QStringLiteral(":g"), row.generic);
            query.bindValue(QStringLiteral(":c"), row.context);
        }
        query.bindValue(QStringLiteral(":s"), row.s);
        query.bindValue(QStringLiteral(":x"), row.x);
        query.bindValue(QStringLiteral(":a"), row.a);
        query.bindValue(QStringLiteral(":exp"), row.exp);
        query.bindValue(QStringLiteral(":sup"), row.sup);
        query.execSql();
    }
}

void fill(KbConnection& connection, const KbSources& sources) {
    createKbSchema(connection);
    KbTransaction transaction(connection);
    KbQuery query(connection);
    for (const PathologySource& p : sources.pathologies) {
        query.setSql(QStringLiteral("INSERT INTO Data (P, F, S, E, I, RP, D, T, U) "
                                    "VALUES (:p, :f, :s, :e, :i, :rp, :d, :t, :u)"));
        query.bindValue(QStringLiteral(":u"), p.urgency.text == u"oui" ? 1 : 0);
        query.bindValue(QStringLiteral(":p"), p.name.text);
        query.bindValue(QStringLiteral(":f"), p.frequency.text.toInt());
        query.bindValue(QStringLiteral(":s"), joinLines(p.signs));
        query.bindValue(QStringLiteral(":e"), joinLines(p.exams));
        query.bindValue(QStringLiteral(":i"), p.terrain.text);
        query.bindValue(QStringLiteral(":rp"), p.searchWords.text);
        query.bindValue(QStringLiteral(":d"), QString::fromLatin1(markupToRtf(p.definition)));
        query.bindValue(QStringLiteral(":t"), QString::fromLatin1(markupToRtf(p.treatment)));
        query.execSql();
    }
    insertVocabulary(connection, QStringLiteral("SC"), sources.signs);
    insertVocabulary(connection, QStringLiteral("EC"), sources.exams);
    insertMeasures(connection, sources);
    // An UPDATE changes nothing when no row matches, so the row with T = 'MS' has to exist by now.
    query.setSql(QStringLiteral("UPDATE Prm SET V = :v WHERE T = 'MS'"));
    query.bindValue(QStringLiteral(":v"), stopWordsValue(sources.stopWords));
    query.execSql();
    transaction.commit();
}

} // namespace

bool buildKnowledgeBase(const KbSources& sources, const QString& output, QString* error) {
    const QString temporary = output + QStringLiteral(".part");
    QFile::remove(temporary);
    try {
        KbConnection::createFile(temporary);
        KbConnection connection(temporary);
        fill(connection, sources);
        // The label and the rename work on the file by its path, so the connection is closed
        // first.
        connection.close();
    } catch (const DbError& e) {
        QFile::remove(temporary);
        *error = e.message();
        return false;
    }
    if (!writeVersionLabel(temporary, QString::fromLatin1(kKbVersionText), error)) {
        QFile::remove(temporary);
        return false;
    }
    // QFile::rename does not replace an existing file, so the old output has to go first, and it
    // goes only once the new file is complete.
    QFile::remove(output);
    if (!QFile::rename(temporary, output)) {
        QFile::remove(temporary);
        *error = QStringLiteral("cannot write ") + output;
        return false;
    }
    return true;
}

} // namespace symptora::kbtool
