// One pathology of the knowledge base as its documentation shows it: the row found by its
// exact name, and its sign and exam lines in the form the physician reads.
#pragma once

#include <QString>
#include <QStringList>

namespace symptora {

class KbQuery;

// The columns of Data that document a pathology, as stored. All empty when no row matched.
struct PathologyRow {
    bool found = false;
    QString P; // name
    QString S; // signs, one per line
    QString E; // exams, one per line; "0" stands for none
    QString D; // definition, RTF
    QString T; // treatment, RTF
};

// The row whose name is name, compared ignoring case: every line of the name is looked for
// as a bound LIKE pattern and the stored name must have the same length, so "Cystite aiguë"
// never finds "Cholécystite aiguë". Wildcards inside the name match themselves. The first
// matching row is used. Throws DbError.
PathologyRow findPathology(KbQuery& query, const QString& name);

// The signs of S in display form (GetSC), in French reading order.
QStringList signDisplayLines(const QString& S);

// The exams of E in display form, lines "0" left out, in French reading order.
QStringList examDisplayLines(const QString& E);

// True when the raw column holds "*" followed by the displayed line: a marked sign or exam.
bool isStarMarked(const QString& rawColumn, const QString& line);

} // namespace symptora
