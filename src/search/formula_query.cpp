#include "search/formula_query.h"

#include "core/kb_query.h"
#include "search/formula.h"

#include <vector>

namespace symptora {

namespace {

// One piece of the condition. The connectives are kept apart from the tests so that the
// merging of adjacent ANDs can be decided piece by piece.
enum class Piece { And, Not, AndNot, Or, Open, Close, Test };

struct Token {
    Piece piece;
    QString text; // the SQL of a test
};

class ConditionBuilder {
public:
    QString test(const QString& column, const QString& pattern) {
        const QString name = QStringLiteral(":c") + QString::number(condition_.values.size());
        condition_.values.append({name, pattern});
        return column + QStringLiteral(" LIKE ") + name;
    }

    Condition take(QString sql) {
        condition_.sql = std::move(sql);
        return std::move(condition_);
    }

private:
    Condition condition_;
};

// An AND directly followed by AND or by AND NOT is dropped: "a and not b" reads a AND NOT b.
void push(std::vector<Token>& tokens, Token token) {
    if ((token.piece == Piece::And || token.piece == Piece::AndNot) && !tokens.empty() &&
        tokens.back().piece == Piece::And) {
        tokens.pop_back();
    }
    tokens.push_back(std::move(token));
}

QString plainPattern(const QString& entry) {
    return u'%' + entry + u'%';
}
QString characteristicPattern(const QString& entry) {
    return QStringLiteral("%*") + entry + u'%';
}

std::vector<Token> signPart(const QStringList& scList, ConditionBuilder& builder) {
    std::vector<Token> tokens;
    for (qsizetype i = 0; i < scList.size(); ++i) {
        const QString& element = scList.at(i);
        const QString previous = i > 0 ? scList.at(i - 1) : QString();
        if (element == op::And) {
            push(tokens, {Piece::And, {}});
        } else if (element == op::Not) {
            push(tokens, {i == 0 ? Piece::Not : Piece::AndNot, {}});
        } else if (element == op::Or) {
            push(tokens, {Piece::Or, {}});
        } else if (element == op::Open) {
            push(tokens, {Piece::Open, {}});
        } else if (element == op::Close) {
            push(tokens, {Piece::Close, {}});
        } else if (element == op::Ignore || (i > 0 && previous == op::Ignore)) {
            // An ignored sign neither selects nor excludes.
        } else if (i > 0 && previous == op::Not) {
            push(tokens,
                 {Piece::Test, builder.test(QStringLiteral("S"), characteristicPattern(element))});
        } else {
            push(tokens, {Piece::Test, builder.test(QStringLiteral("S"), plainPattern(element))});
        }
    }
    return tokens;
}

std::vector<Token> examPart(const QStringList& ecList, ConditionBuilder& builder) {
    std::vector<Token> tokens;
    for (qsizetype i = 0; i < ecList.size(); ++i) {
        const QString& element = ecList.at(i);
        if (element == op::And) {
            push(tokens, {Piece::And, {}});
        } else if (element == op::Not) {
            push(tokens, {Piece::AndNot, {}});
        } else if (i > 0 && ecList.at(i - 1) == op::Not) {
            push(tokens,
                 {Piece::Test, builder.test(QStringLiteral("E"), characteristicPattern(element))});
        } else {
            push(tokens, {Piece::Test, builder.test(QStringLiteral("E"), plainPattern(element))});
        }
    }
    return tokens;
}

QString render(const Token& token) {
    switch (token.piece) {
    case Piece::And:
        return QStringLiteral("AND");
    case Piece::Not:
        return QStringLiteral("NOT");
    case Piece::AndNot:
        return QStringLiteral("AND NOT");
    case Piece::Or:
        return QStringLiteral("OR");
    case Piece::Open:
        return QStringLiteral("(");
    case Piece::Close:
        return QStringLiteral(")");
    case Piece::Test:
        break;
    }
    return token.text;
}

void append(QString& sql, const std::vector<Token>& tokens) {
    for (const Token& token : tokens) {
        sql += u' ' + render(token);
    }
}

} // namespace

Condition FormuleReq(QStringList& scList, const QStringList& ecList,
                     const PatientContext& patient) {
    ConditionBuilder builder;
    // One test at a time: the parameters are numbered in the order of the statement.
    QString sql = builder.test(QStringLiteral("I"), plainPattern(patient.sex));
    sql += QStringLiteral(" AND ");
    sql += builder.test(QStringLiteral("I"), plainPattern(patient.band));

    if (!scList.isEmpty() && scList.first() == op::And) {
        scList.removeFirst();
    }
    std::vector<Token> signs = signPart(scList, builder);
    const std::vector<Token> exams = examPart(ecList, builder);

    if (signs.empty()) {
        append(sql, exams);
        return builder.take(std::move(sql));
    }
    // A dangling "and" of the signs merges into an exam "not" but stays before an exam
    // "and", which leaves the statement incomplete.
    if (!exams.empty() && exams.front().piece == Piece::AndNot &&
        signs.back().piece == Piece::And) {
        signs.pop_back();
    }
    sql += QStringLiteral(" AND ( ");
    sql += builder.test(QStringLiteral("S"), QStringLiteral("%%"));
    sql += QStringLiteral(" AND");
    append(sql, signs);
    append(sql, exams);
    sql += QStringLiteral(" )");
    return builder.take(std::move(sql));
}

QString diagnosisStatement(const Condition& condition) {
    return QStringLiteral("select * from Data where ") + condition.sql +
           QStringLiteral(" ORDER BY F DESC, rowid ASC");
}

namespace {

void bindCondition(KbQuery& query, const Condition& condition) {
    for (const auto& [name, value] : condition.values) {
        query.bindValue(name, value);
    }
}

} // namespace

void prepareDiagnosisQuery(KbQuery& query, const Condition& condition) {
    query.setSql(diagnosisStatement(condition));
    bindCondition(query, condition);
}

void prepareDiagnosisRowids(KbQuery& query, const Condition& condition) {
    query.setSql(QStringLiteral("select rowid from Data where ") + condition.sql +
                 QStringLiteral(" ORDER BY F DESC, rowid ASC"));
    bindCondition(query, condition);
}

} // namespace symptora
