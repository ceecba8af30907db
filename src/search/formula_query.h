// Translation of a formula and the patient context into the selection condition over Data.
#pragma once

#include "search/patient_context.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace symptora {

class KbQuery;
class SignHierarchy;

// One LIKE test of a condition, kept apart so the condition can be rendered again with the
// sign hierarchy and evaluated row by row.
struct ConditionTest {
    enum class Column { I, S, E };
    enum class Match {
        Plain,          // "%entry%"
        Characteristic, // "%*entry%": after "not"
        Anything,       // "%%"
    };
    Column column = Column::S;
    Match match = Match::Plain;
    QString entry; // the formula's element, or the patient's sex or band for column I
    // A sign or exam entry that the formula asserts: neither after "not" nor "ignore".
    bool asserted = false;
    // An operand of "or" (the nearest element before or after it, parentheses aside, is "or").
    bool underOr = false;
    int element = -1; // the entry's position in its formula (scList or ecList)
    // Set by withSignHierarchy: the entry's generic forms, each admitting a pathology that
    // lists it by that exact name; a context entry that only weighs (its pattern is "%%").
    QStringList generics;
    bool weighsOnly = false;
    QString pattern() const;
};

// The pieces of a condition in the order of the statement.
struct ConditionPiece {
    enum class Kind { And, Not, AndNot, Or, Open, Close, Test };
    Kind kind = Kind::Test;
    int test = -1; // index into Condition::tests for a test
};

// A condition over Data: SQL text whose every pattern is a named parameter, and the values.
struct Condition {
    QString sql;
    QList<std::pair<QString, QString>> values; // parameter name (":c0", ...) and pattern
    std::vector<ConditionPiece> pieces;
    std::vector<ConditionTest> tests;
};

// Builds the condition of a sign formula and an exam formula for the patient: eligibility
// for sex and band, then the signs matched against Data.S and the exams against Data.E by
// LIKE patterns, a negated entry excluding only the pathologies that mark it with "*".
// A first element "and" of scList is removed from the list itself. The condition is built
// as typed: an incomplete formula gives a statement that the database rejects.
Condition FormuleReq(QStringList& scList, const QStringList& ecList, const PatientContext& patient);

// The same condition rendered again with what the sign vocabulary knows: an asserted sign
// also admits a pathology that lists one of its generic forms by that exact name, and an
// asserted context sign that is no operand of "or" no longer selects (it still weighs).
// An empty hierarchy gives the condition unchanged.
Condition withSignHierarchy(const Condition& condition, const SignHierarchy& hierarchy);

// The selection of the pathologies that satisfy the condition, by prevalence descending
// (rows of equal prevalence in the order of the knowledge base).
QString diagnosisStatement(const Condition& condition);

// Sets the diagnosis statement of condition on query and binds its values.
void prepareDiagnosisQuery(KbQuery& query, const Condition& condition);
// The same selection giving only the rowid of each row, in the same order.
void prepareDiagnosisRowids(KbQuery& query, const Condition& condition);

} // namespace symptora
