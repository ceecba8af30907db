// The formula of a case: sign and exam elements, operators, and the state of an entry in it.
#pragma once

#include <QString>
#include <QStringList>

namespace symptora {

// Operator elements as they are stored in SCList and EC_List.
namespace op {
inline const QString And = QStringLiteral("and");
inline const QString Or = QStringLiteral("or");
inline const QString Not = QStringLiteral("not");
inline const QString Open = QStringLiteral("(");
inline const QString Close = QStringLiteral(")");
inline const QString Ignore = QStringLiteral("ignore");
} // namespace op

// True for the six operators of the sign formula.
bool isSignOperator(const QString& element);
// True for "and", "not" and "or": the connectives that must not stand side by side.
bool isConnective(const QString& element);
// True for the two operators of the exam formula, "and" and "not".
bool isExamOperator(const QString& element);

// Position of the first element equal to text ignoring case, or -1.
qsizetype indexOfIgnoringCase(const QStringList& list, const QString& text);
inline bool containsIgnoringCase(const QStringList& list, const QString& text) {
    return indexOfIgnoringCase(list, text) >= 0;
}

// States of an entry in the sign formula, as Entree returns them.
namespace entry_state {
constexpr int Absent = -1;
constexpr int Negated = 0;
constexpr int Asserted = 1;
constexpr int Ignored = 2;
} // namespace entry_state

// The state of entry in scList, from its first occurrence (ignoring case): absent, asserted
// (first, or after "and", "or" or "("), negated (after "not") or ignored (after "ignore").
// An entry after ")" or after another entry counts as asserted.
int Entree(const QStringList& scList, const QString& entry);

} // namespace symptora
