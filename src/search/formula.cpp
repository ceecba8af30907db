/*
 * Tells operators from entries and reads an entry's state from the one element before its first
 * occurrence; operators must match exactly, while entries are found whatever their case.
 */
#include "search/formula.h"

namespace symptora {

bool isSignOperator(const QString& element) {
    return element == op::And || element == op::Or || element == op::Not || element == op::Open ||
           element == op::Close || element == op::Ignore;
}

bool isConnective(const QString& element) {
    return element == op::And || element == op::Or || element == op::Not;
}

bool isExamOperator(const QString& element) {
    return element == op::And || element == op::Not;
}

qsizetype indexOfIgnoringCase(const QStringList& list, const QString& text) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).compare(text, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

int Entree(const QStringList& scList, const QString& entry) {
    const qsizetype i = indexOfIgnoringCase(scList, entry);
    if (i < 0) {
        return entry_state::Absent;
    }
    // Nothing precedes the first element, so it must be settled before reading i - 1. In "a",
    // "and", "not", "b", the entry "b" is preceded by "not" and is negated.
    if (i == 0) {
        return entry_state::Asserted;
    }
    const QString& previous = scList.at(i - 1);
    if (previous == op::Not) {
        return entry_state::Negated;
    }
    if (previous == op::Ignore) {
        return entry_state::Ignored;
    }
    return entry_state::Asserted;
}

} // namespace symptora
