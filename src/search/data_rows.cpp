/*
 * Holds rows of pathologies in memory, with their sign and exam columns descrambled, split into
 * lines and interned in texts_. ensureLoaded reads the whole table Data once and indexes it by
 * rowid; fromSelection takes the rows of a query its caller has prepared and fills no index, so
 * row() finds nothing in its result. Both go through append and rank the texts once the last row
 * is in.
 */
#include "search/data_rows.h"

#include "core/descrambler.h"
#include "core/kb_query.h"
#include "search/kb_lines.h"
#include "search/patient_filter.h"
#include "search/text_lines.h"

namespace symptora {

DataRows::Columns DataRows::Columns::of(const KbRow& row) {
    return {row.column(QStringLiteral("P")), row.column(QStringLiteral("F")),
            row.column(QStringLiteral("S")), row.column(QStringLiteral("E")),
            row.column(QStringLiteral("I")), row.column(QStringLiteral("U"))};
}

void DataRows::append(const KbRow& row, const Columns& columns) {
    DataRow pathology;
    pathology.name = row.text(columns.p);
    pathology.frequencyText = row.text(columns.f);
    // A negative index marks a column that was not selected: the row is then not urgent, and
    // likewise keeps no terrain.
    pathology.urgent = columns.u >= 0 && row.value(columns.u).toInt() != 0;
    if (columns.i >= 0) {
        pathology.terrainUtf8 = row.text(columns.i).toUtf8();
    }
    const QString signText = row.text(columns.s);
    // Signs and exams are also kept as UTF-8 in their stored form, before descrambling.
    pathology.signsUtf8 = signText.toUtf8();
    pathology.examsUtf8 = row.text(columns.e).toUtf8();
    const QStringList signLines = splitLines(Descramble(signText, knowledgeBaseKey(), false, true));
    pathology.signsLength = joinedLength(signLines);
    pathology.signs.reserve(static_cast<size_t>(signLines.size()));
    for (const QString& line : signLines) {
        SignLine sign{texts_.intern(GetSC(line)), Get_P(line), QString()};
        // The full line is kept only when its weight tests false; otherwise the interned text and
        // the weight stand for it.
        if (!sign.weight) {
            sign.line = line;
        }
        pathology.signs.push_back(std::move(sign));
    }
    const QStringList examLines =
        splitLines(Descramble(row.text(columns.e), knowledgeBaseKey(), false, true));
    pathology.examsLength = joinedLength(examLines);
    pathology.examResults.reserve(static_cast<size_t>(examLines.size()));
    for (const QString& line : examLines) {
        pathology.examResults.push_back(texts_.intern(GetSC(line)));
    }
    rows_.push_back(std::move(pathology));
}

void DataRows::ensureLoaded(KbQuery& query) {
    if (loaded_) {
        return;
    }
    hierarchy_ = SignHierarchy::read(query);
    query.setSql(QStringLiteral("PRAGMA table_info(Data)"));
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        hasUrgency_ = hasUrgency_ || query.fieldText(QStringLiteral("name")) == u"U";
    }
    // Streamed: the whole table is never held as text, only its parts.
    query.setSql(hasUrgency_ ? QStringLiteral("select rowid, P, F, S, E, I, U from Data")
                             : QStringLiteral("select rowid, P, F, S, E, I from Data"));
    // These positions follow the select lists above, with rowid at 0; a change to one needs the
    // same change to the other.
    const Columns columns{1, 2, 3, 4, 5, hasUrgency_ ? 6 : -1};
    query.stream([&](const KbRow& row) {
        // Taken before append, so the size is the position the new row will get: 0 for the first.
        indexOfRowid_.insert(row.value(0).toLongLong(), static_cast<int>(rows_.size()));
        append(row, columns);
    });
    // A second pass reads rowids alone and lets the database sort them. If rowids 1, 2, 3 sit at
    // positions 0, 1, 2 with F 5, 9, 5, statementOrder_ becomes 1, 0, 2.
    query.setSql(QStringLiteral("select rowid from Data ORDER BY F DESC, rowid ASC"));
    statementOrder_.reserve(rows_.size());
    query.stream([&](const KbRow& row) {
        statementOrder_.push_back(indexOfRowid_.value(row.value(0).toLongLong()));
    });
    texts_.rankForReader();
    loaded_ = true;
}

DataRows DataRows::fromSelection(KbQuery& query) {
    DataRows table;
    std::optional<Columns> columns;
    query.stream([&](const KbRow& row) {
        // Columns are looked up by name on the first row only, then reused for the rest.
        if (!columns) {
            columns = Columns::of(row);
        }
        table.append(row, *columns);
    });
    table.texts_.rankForReader();
    return table;
}

const DataRow* DataRows::row(qint64 rowid) const {
    const auto found = indexOfRowid_.constFind(rowid);
    return found == indexOfRowid_.cend() ? nullptr : &rows_[static_cast<size_t>(found.value())];
}

const QStringList& DataRows::signsExcludedFor(KbQuery& query, const PatientContext& patient) {
    // The line break keeps the two codes apart, so different pairs do not run together into one
    // key. The query is used only the first time a key is asked for.
    const QString key = patient.sex + u'\n' + patient.band;
    auto found = excludedByPatient_.find(key);
    if (found == excludedByPatient_.end()) {
        found = excludedByPatient_.insert(key, signsExcludedForPatient(query, patient));
    }
    return found.value();
}

} // namespace symptora
