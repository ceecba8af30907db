// The pathologies of the Data table read and split once: the search runs after every change
// of the formula, and the knowledge base does not change while the program runs, so each
// row's lines are taken apart once instead of at every search.
#pragma once

#include "search/interned_texts.h"
#include "search/patient_context.h"
#include "search/sign_hierarchy.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace symptora {

class KbQuery;
class KbRow;

struct SignLine {
    int sign = 0;              // GetSC of the line, interned
    std::optional<int> weight; // Get_P of the line; none when it is not a number
    QString line;              // the line itself, kept only when its weight is wrong
};

struct DataRow {
    QString name;          // P
    QString frequencyText; // F as the query reads it
    bool urgent = false;   // U: a diagnosis that must not be missed
    // I, S and E as stored, in UTF-8, for the conditions evaluated in memory.
    QByteArray terrainUtf8;
    QByteArray signsUtf8;
    QByteArray examsUtf8;
    std::vector<SignLine> signs;
    qint64 signsLength = 0;       // joinedLength of the sign lines
    std::vector<int> examResults; // GetSC of each exam line, interned
    qint64 examsLength = 0;
};

class DataRows {
public:
    // Reads every row of Data through query (which is left with another statement) the
    // first time only. Throws DbError when the table cannot be read.
    void ensureLoaded(KbQuery& query);
    bool loaded() const { return loaded_; }

    // Reads the rows of a selection of P, F, S and E, in its order, into a fresh table.
    static DataRows fromSelection(KbQuery& query);

    // The row of that rowid, or none when the table has changed since it was read.
    const DataRow* row(qint64 rowid) const;
    const std::vector<DataRow>& rows() const { return rows_; }
    // The rows in the diagnosis statement's order (prevalence descending, then rowid).
    const std::vector<int>& statementOrder() const { return statementOrder_; }
    // The sign vocabulary's generic forms and context signs, read with the table.
    const SignHierarchy& hierarchy() const { return hierarchy_; }
    // The base predates the urgency mark, the generic forms and the context signs: it is
    // read as before, without them.
    bool predatesHierarchy() const { return !hasUrgency_ || !hierarchy_.present(); }
    const InternedTexts& texts() const { return texts_; }

    // The signs of table SC that do not fit the patient (FilterSignsForPatient's list),
    // read once per sex and band.
    const QStringList& signsExcludedFor(KbQuery& query, const PatientContext& patient);

private:
    struct Columns {
        int p, f, s, e, i = -1, u = -1;
        static Columns of(const KbRow& row);
    };
    void append(const KbRow& row, const Columns& columns);

    bool loaded_ = false;
    bool hasUrgency_ = false;
    SignHierarchy hierarchy_;
    std::vector<int> statementOrder_;
    InternedTexts texts_;
    std::vector<DataRow> rows_;
    QHash<qint64, int> indexOfRowid_;
    QHash<QString, QStringList> excludedByPatient_;
};

} // namespace symptora
