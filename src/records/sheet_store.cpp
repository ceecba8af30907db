/*
 * Keeps patient sheets as rows of Fiche, all through one statement, query_: each call replaces the
 * SQL and rows of the one before, so values are copied out before another method runs. A label is
 * resolved to a row number N by rowOf, and writeRow then updates that row or inserts a new one.
 * The public methods that write open a KbTransaction first and commit last, so sheet and analyses
 * change together. A sheet's content sits either in its row or in its analyses, and column AP
 * tells which.
 */
#include "records/sheet_store.h"

#include "core/kb_query.h"
#include "records/analysis_store.h"

using namespace Qt::StringLiterals;

namespace symptora {

QStringList SheetStore::labels() {
    query_.setSql(u"select * from Fiche ORDER BY N DESC"_s);
    query_.open();
    QStringList labels;
    for (query_.first(); !query_.eof(); query_.next()) {
        labels.append(query_.fieldText(u"ID"_s));
    }
    return labels;
}

// When several rows share a label, the lowest N is taken, as in read, so the row shown is also the
// row that save rewrites or remove deletes.
std::optional<qint64> SheetStore::rowOf(const QString& label) {
    query_.setSql(u"select N from Fiche where ID = :id order by N"_s);
    query_.bindValue(u"id"_s, label);
    query_.open();
    if (query_.eof()) {
        return std::nullopt;
    }
    return query_.field(u"N"_s).toLongLong();
}

std::optional<StoredSheet> SheetStore::read(const QString& label) {
    query_.setSql(u"select * from Fiche where ID = :id order by N"_s);
    query_.bindValue(u"id"_s, label);
    query_.open();
    if (query_.eof()) {
        return std::nullopt;
    }
    StoredSheet sheet;
    // At most one character is kept; an empty column stays empty.
    sheet.state.patient.sex = query_.fieldText(u"S"_s).left(1);
    sheet.state.patient.band = query_.fieldText(u"A"_s);
    sheet.state.signs = listFromText(query_.fieldText(u"SC"_s));
    sheet.state.exams = listFromText(query_.fieldText(u"EC"_s));
    sheet.state.diagnosis = query_.fieldText(u"D"_s);
    sheet.state.notes = notesFromColumn(query_.fieldText(u"Notes"_s));
    sheet.inAnalyses = query_.fieldBool(u"AP"_s);
    return sheet;
}

void SheetStore::save(const SheetSaving& saving) {
    KbTransaction transaction(connection_);
    AnalysisStore analyses(connection_);
    analyses.markSaved(saving.label);
    if (!saving.currentAnalysis.isEmpty()) {
        analyses.save(saving.label, saving.currentAnalysis, saving.state, true);
    }

    // Without a row number writeRow inserts. A new sheet skips the lookup, so it gets its own row
    // even if its label is already in the table.
    const std::optional<qint64> row = saving.newSheet ? std::nullopt : rowOf(saving.label);
    // A sheet with analyses keeps its content there only.
    WorkingState content = saving.state;
    if (saving.inAnalyses) {
        content = WorkingState{};
        // Cleared explicitly, so the row stores an empty sex whatever default PatientContext gives
        // it.
        content.patient.sex.clear();
    }
    writeRow(saving.label, row, content, saving.inAnalyses);
    transaction.commit();
}

void SheetStore::writeRow(const QString& label, std::optional<qint64> row,
                          const WorkingState& content, bool inAnalyses) {
    // Both statements use the same names for the content and AP, so one set of bindings serves
    // both; only the key differs, :n for the update and :id for the insert. An update leaves ID as
    // it is.
    query_.setSql(row ? u"update Fiche set S = :s, A = :a, SC = :sc, EC = :ec, D = :d, "
                        u"Notes = :notes, AP = :ap where N = :n"_s
                      : u"insert into Fiche (ID, S, A, SC, EC, D, Notes, AP) "
                        u"values (:id, :s, :a, :sc, :ec, :d, :notes, :ap)"_s);
    if (row) {
        query_.bindValue(u"n"_s, *row);
    } else {
        query_.bindValue(u"id"_s, label);
    }
    query_.bindValue(u"s"_s, content.patient.sex);
    query_.bindValue(u"a"_s, content.patient.band);
    query_.bindValue(u"sc"_s, listText(content.signs));
    query_.bindValue(u"ec"_s, listText(content.exams));
    query_.bindValue(u"d"_s, content.diagnosis);
    query_.bindValue(u"notes"_s, notesColumn(content.notes));
    query_.bindValue(u"ap"_s, inAnalyses);
    query_.execSql();
}

void SheetStore::dissolveInto(const QString& label, const WorkingState& state) {
    KbTransaction transaction(connection_);
    AnalysisStore(connection_).removeSheet(label);
    query_.setSql(u"select N, AP from Fiche where ID = :id order by N"_s);
    query_.bindValue(u"id"_s, label);
    query_.open();
    // A row with AP unset already holds its own content and is left alone. N is read as an
    // argument, before writeRow puts its own SQL into the same query_.
    if (!query_.eof() && query_.fieldBool(u"AP"_s)) {
        writeRow(label, query_.field(u"N"_s).toLongLong(), state, false);
    }
    transaction.commit();
}

bool SheetStore::remove(const QString& label) {
    KbTransaction transaction(connection_);
    const std::optional<qint64> row = rowOf(label);
    // Leaving here skips the commit; nothing has been written yet, and the analyses are untouched.
    if (!row) {
        return false;
    }
    query_.setSql(u"delete from Fiche where N = :n"_s);
    query_.bindValue(u"n"_s, *row);
    query_.execSql();
    AnalysisStore(connection_).removeSavedOfSheet(label);
    transaction.commit();
    return true;
}

void SheetStore::removeAll() {
    KbTransaction transaction(connection_);
    query_.setSql(u"DELETE from Fiche"_s);
    query_.execSql();
    AnalysisStore(connection_).removeAll();
    transaction.commit();
}

} // namespace symptora
