/*
 * Stores, reads and deletes parallel analyses through one query object that the methods share.
 * Each call sets its statement first, then binds the values it names and runs it, so nothing bound
 * for one statement is meant to serve the next. A row is addressed by sheet and analysis name, or
 * by sheet alone for the operations on a whole sheet. The Save column separates the provisional
 * rows from those kept.
 */
#include "records/analysis_store.h"

#include "core/kb_query.h"

using namespace Qt::StringLiterals;

namespace symptora {

QString analysisName(const QString& bracketedEntry) {
    return u"Analyse Parallèle "_s + bracketedEntry;
}

namespace {

// The five values that add and save both write. Lists and notes are flattened to text here and
// rebuilt in read by the reverse functions, so the two sides must change together. The diagnosis
// stays apart because only one form of the update has a place for it.
void bindContent(KbQuery& query, const WorkingState& state) {
    query.bindValue(u"s"_s, state.patient.sex);
    query.bindValue(u"a"_s, state.patient.band);
    query.bindValue(u"sc"_s, listText(state.signs));
    query.bindValue(u"ec"_s, listText(state.exams));
    query.bindValue(u"notes"_s, notesColumn(state.notes));
}

void bindKey(KbQuery& query, const QString& sheet, const QString& name) {
    query.bindValue(u"id"_s, sheet);
    query.bindValue(u"analyse"_s, name);
}

} // namespace

void AnalysisStore::add(const QString& sheet, const QString& name, const WorkingState& state) {
    // D and Save are not named, so the new row takes whatever the table gives them by default.
    query_.setSql(u"insert into diagnostics_parallele (ID, Analyse, S, A, SC, EC, Notes) "
                  u"values (:id, :analyse, :s, :a, :sc, :ec, :notes)"_s);
    bindKey(query_, sheet, name);
    bindContent(query_, state);
    query_.execSql();
}

bool AnalysisStore::save(const QString& sheet, const QString& name, const WorkingState& state,
                         bool withDiagnosis) {
    // Without withDiagnosis, D is absent from the statement and the diagnosis already stored
    // survives the update.
    query_.setSql(withDiagnosis
                      ? u"update diagnostics_parallele set S = :s, A = :a, SC = :sc, EC = :ec, "
                        u"Notes = :notes, D = :d where ID = :id and Analyse = :analyse"_s
                      : u"update diagnostics_parallele set S = :s, A = :a, SC = :sc, EC = :ec, "
                        u"Notes = :notes where ID = :id and Analyse = :analyse"_s);
    bindKey(query_, sheet, name);
    bindContent(query_, state);
    if (withDiagnosis) {
        query_.bindValue(u"d"_s, state.diagnosis);
    }
    // The count of changed rows tells whether the analysis exists; no separate lookup is made.
    return query_.execSql() > 0;
}

void AnalysisStore::markSaved(const QString& sheet) {
    // Only the flag changes: the content stays as add or save last wrote it, and removeProvisional
    // then passes these rows over.
    query_.setSql(u"update diagnostics_parallele set Save = 1 where ID = :id"_s);
    query_.bindValue(u"id"_s, sheet);
    query_.execSql();
}

QStringList AnalysisStore::savedNames(const QString& sheet) {
    query_.setSql(u"select Analyse from diagnostics_parallele where ID = :id and Save <> 0 "
                  u"order by rowid"_s);
    query_.bindValue(u"id"_s, sheet);
    query_.open();
    QStringList names;
    for (query_.first(); !query_.eof(); query_.next()) {
        names.append(query_.fieldText(u"Analyse"_s));
    }
    return names;
}

std::optional<WorkingState> AnalysisStore::read(const QString& sheet, const QString& name) {
    query_.setSql(u"select * from diagnostics_parallele where ID = :id and Analyse = :analyse "
                  u"order by rowid"_s);
    bindKey(query_, sheet, name);
    query_.open();
    // No row is an ordinary answer, kept distinct from a stored analysis whose columns are empty.
    if (query_.eof()) {
        return std::nullopt;
    }
    WorkingState state;
    // At most one character of the stored sex is kept; an empty column gives an empty text.
    state.patient.sex = query_.fieldText(u"S"_s).left(1);
    state.patient.band = query_.fieldText(u"A"_s);
    state.signs = listFromText(query_.fieldText(u"SC"_s));
    state.exams = listFromText(query_.fieldText(u"EC"_s));
    state.diagnosis = query_.fieldText(u"D"_s);
    state.notes = notesFromColumn(query_.fieldText(u"Notes"_s));
    return state;
}

void AnalysisStore::remove(const QString& sheet, const QString& name) {
    query_.setSql(u"delete from diagnostics_parallele where ID = :id and Analyse = :analyse"_s);
    bindKey(query_, sheet, name);
    query_.execSql();
}

void AnalysisStore::removeSheet(const QString& sheet) {
    query_.setSql(u"delete from diagnostics_parallele where ID = :id"_s);
    query_.bindValue(u"id"_s, sheet);
    query_.execSql();
}

void AnalysisStore::removeSavedOfSheet(const QString& sheet) {
    // The provisional analyses of the same sheet stay, unlike with removeSheet.
    query_.setSql(u"delete from diagnostics_parallele where ID = :id and Save <> 0"_s);
    query_.bindValue(u"id"_s, sheet);
    query_.execSql();
}

void AnalysisStore::removeProvisional() {
    // SQL ignores the case of column names: this is the same Save column that markSaved sets. No
    // sheet is named, so the provisional rows of all sheets go.
    query_.setSql(u"delete from diagnostics_parallele where save = False"_s);
    query_.execSql();
}

void AnalysisStore::removeAll() {
    query_.setSql(u"DELETE from diagnostics_parallele"_s);
    query_.execSql();
}

} // namespace symptora
