#include "search/formula_rules.h"

#include "search/formula.h"

namespace symptora {

bool NormalizeSC(QStringList& scList) {
    for (qsizetype i = 1; i < scList.size(); ++i) {
        const QString& p = scList.at(i - 1);
        const QString& c = scList.at(i);
        if (isConnective(c) && isConnective(p)) {
            // The last connective typed wins: "and not" and "or not" become "not".
            scList.removeAt(i - 1);
            return false;
        }
        if (isConnective(c) && p == op::Open) {
            scList.removeAt(i);
            return false;
        }
        if (c == op::Open && !isConnective(p) && p != op::Open) {
            scList.removeAt(i);
            return false;
        }
        if (c == op::Close && (isConnective(p) || p == op::Open)) {
            scList.removeAt(i);
            return false;
        }
        if (c == op::Open && (p == op::Not || p == op::Or)) {
            // A group after "not" or "or" would escape the implied grouping of the query.
            scList.removeAt(i);
            return true;
        }
    }
    return false;
}

void NormalizeEC(QStringList& ecList) {
    for (qsizetype i = 1; i < ecList.size(); ++i) {
        if (isExamOperator(ecList.at(i)) && isExamOperator(ecList.at(i - 1))) {
            ecList.removeAt(i - 1);
            return;
        }
    }
}

} // namespace symptora
