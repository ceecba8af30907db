/*
 * Turns the sign list, the exam list and the patient's sex and band into an SQL condition with
 * named parameters. FormuleReq collects tests and the pieces that join them, and render writes the
 * SQL text and the values from both. withSignHierarchy changes the tests of a copy and renders it
 * again, and the prepare functions set the finished text on a query and bind the values. A piece
 * names its test by index, and that index is also the parameter number, so tests may be appended
 * but not removed or reordered.
 */
#include "search/formula_query.h"

#include "core/kb_query.h"
#include "search/formula.h"
#include "search/sign_hierarchy.h"

namespace symptora {

namespace {

using Kind = ConditionPiece::Kind;
using Column = ConditionTest::Column;
using Match = ConditionTest::Match;

ConditionTest makeTest(Column column, Match match, QString entry, bool asserted = false,
                       bool underOr = false, qsizetype element = -1) {
    ConditionTest test;
    test.column = column;
    test.match = match;
    test.entry = std::move(entry);
    test.asserted = asserted;
    test.underOr = underOr;
    test.element = static_cast<int>(element);
    return test;
}

class ConditionBuilder {
public:
    // The piece holds an index rather than a pointer because the vector moves its tests as it
    // grows.
    ConditionPiece test(ConditionTest test) {
        condition_.tests.push_back(std::move(test));
        return {Kind::Test, static_cast<int>(condition_.tests.size()) - 1};
    }
    Condition& condition() { return condition_; }

private:
    Condition condition_;
};

// An AND directly followed by AND or by AND NOT is dropped: "a and not b" reads a AND NOT b.
void push(std::vector<ConditionPiece>& pieces, ConditionPiece piece) {
    // Ignored entries leave such pairs as well: [a, and, ignore, b, and, c] yields two ANDs in a
    // row, and dropping the earlier one gives a AND c.
    if ((piece.kind == Kind::And || piece.kind == Kind::AndNot) && !pieces.empty() &&
        pieces.back().kind == Kind::And) {
        pieces.pop_back();
    }
    pieces.push_back(piece);
}

// The nearest element before (step -1) or after (step 1) position i, parentheses aside.
QString neighbour(const QStringList& list, qsizetype i, qsizetype step) {
    for (qsizetype j = i + step; j >= 0 && j < list.size(); j += step) {
        if (list.at(j) != op::Open && list.at(j) != op::Close) {
            return list.at(j);
        }
    }
    return {};
}

std::vector<ConditionPiece> signPart(const QStringList& scList, ConditionBuilder& builder) {
    std::vector<ConditionPiece> pieces;
    for (qsizetype i = 0; i < scList.size(); ++i) {
        const QString& element = scList.at(i);
        const QString previous = i > 0 ? scList.at(i - 1) : QString();
        if (element == op::And) {
            push(pieces, {Kind::And});
        } else if (element == op::Not) {
            // FormuleReq puts an AND straight before the sign part without going through push, so
            // a leading "not" must bring only NOT; AND NOT there would double the AND.
            push(pieces, {i == 0 ? Kind::Not : Kind::AndNot});
        } else if (element == op::Or) {
            push(pieces, {Kind::Or});
        } else if (element == op::Open) {
            push(pieces, {Kind::Open});
        } else if (element == op::Close) {
            push(pieces, {Kind::Close});
        } else if (element == op::Ignore || (i > 0 && previous == op::Ignore)) {
            // An ignored sign neither selects nor excludes.
        } else if (i > 0 && previous == op::Not) {
            // Not asserted, so withSignHierarchy leaves it alone: a negated sign is never widened
            // by its generic forms.
            push(pieces, builder.test(
                             makeTest(Column::S, Match::Characteristic, element, false, false, i)));
        } else {
            const bool underOr =
                neighbour(scList, i, -1) == op::Or || neighbour(scList, i, 1) == op::Or;
            push(pieces,
                 builder.test(makeTest(Column::S, Match::Plain, element, true, underOr, i)));
        }
    }
    return pieces;
}

std::vector<ConditionPiece> examPart(const QStringList& ecList, ConditionBuilder& builder) {
    std::vector<ConditionPiece> pieces;
    for (qsizetype i = 0; i < ecList.size(); ++i) {
        const QString& element = ecList.at(i);
        if (element == op::And) {
            push(pieces, {Kind::And});
        } else if (element == op::Not) {
            // Unlike in signPart, a leading "not" is AND NOT as well, because the exams follow the
            // band test or the signs directly and must bring their own joining word.
            push(pieces, {Kind::AndNot});
        } else if (i > 0 && ecList.at(i - 1) == op::Not) {
            push(pieces, builder.test(
                             makeTest(Column::E, Match::Characteristic, element, false, false, i)));
        } else {
            push(pieces, builder.test(makeTest(Column::E, Match::Plain, element, true, false, i)));
        }
    }
    return pieces;
}

QString columnName(Column column) {
    switch (column) {
    case Column::I:
        return QStringLiteral("I");
    case Column::S:
        return QStringLiteral("S");
    case Column::E:
        return QStringLiteral("E");
    }
    return {};
}

QString parameter(qsizetype number) {
    return QStringLiteral(":c") + QString::number(number);
}

// The SQL and the values of the pieces: one parameter per test, numbered in the order the
// tests were made, then one per generic form.
void render(Condition& condition) {
    // withSignHierarchy renders a copy that already holds values; keeping them would shift the
    // numbering away from the test indexes.
    condition.values.clear();
    for (size_t i = 0; i < condition.tests.size(); ++i) {
        // The list grows by one per test, so its size before each append equals i and test i gets
        // parameter i. The LIKE text below counts on this when it numbers by piece.test.
        condition.values.append({parameter(condition.values.size()), condition.tests[i].pattern()});
    }
    QStringList words;
    for (const ConditionPiece& piece : condition.pieces) {
        switch (piece.kind) {
        case Kind::And:
            words.append(QStringLiteral("AND"));
            break;
        case Kind::Not:
            words.append(QStringLiteral("NOT"));
            break;
        case Kind::AndNot:
            words.append(QStringLiteral("AND NOT"));
            break;
        case Kind::Or:
            words.append(QStringLiteral("OR"));
            break;
        case Kind::Open:
            words.append(QStringLiteral("("));
            break;
        case Kind::Close:
            words.append(QStringLiteral(")"));
            break;
        case Kind::Test: {
            const ConditionTest& test = condition.tests[static_cast<size_t>(piece.test)];
            QString sql =
                columnName(test.column) + QStringLiteral(" LIKE ") + parameter(piece.test);
            if (!test.generics.isEmpty()) {
                // The parentheses keep the alternatives together, since AND binds tighter than OR.
                // With five tests, test 2 and one generic form give "( S LIKE :c2 OR listed(S,
                // :c5) )". The database connection must know a function named listed for this to
                // run.
                QStringList alternatives{sql};
                for (const QString& generic : test.generics) {
                    const QString name = parameter(condition.values.size());
                    condition.values.append({name, generic});
                    alternatives.append(QStringLiteral("listed(S, ") + name + u')');
                }
                sql = QStringLiteral("( ") + alternatives.join(QStringLiteral(" OR ")) +
                      QStringLiteral(" )");
            }
            words.append(sql);
            break;
        }
        }
    }
    condition.sql = words.join(u' ');
}

} // namespace

// The pattern is worked out on demand, so setting weighsOnly on a test has no effect on a
// condition until render runs again.
QString ConditionTest::pattern() const {
    switch (match) {
    case Match::Plain:
        return weighsOnly ? QStringLiteral("%%") : u'%' + entry + u'%';
    case Match::Characteristic:
        return QStringLiteral("%*") + entry + u'%';
    case Match::Anything:
        return QStringLiteral("%%");
    }
    return {};
}

// For signs [a, and, not, b] and no exams the text is "I LIKE :c0 AND I LIKE :c1 AND ( S LIKE :c4
// AND S LIKE :c2 AND NOT S LIKE :c3 )". The value of :c2 is "%a%", that of :c3 "%*b%" and that of
// :c4 "%%".
Condition FormuleReq(QStringList& scList, const QStringList& ecList,
                     const PatientContext& patient) {
    // The calls in the brace list below run from left to right, as the language guarantees, so sex
    // is test 0 and band test 1.
    ConditionBuilder builder;
    // The parameters are numbered in the order the tests are made: eligibility, signs, exams,
    // then the always-true test that opens the sign part.
    std::vector<ConditionPiece> pieces{
        builder.test(makeTest(Column::I, Match::Plain, patient.sex)),
        {Kind::And},
        builder.test(makeTest(Column::I, Match::Plain, patient.band))};

    // Must come before signPart: the element positions stored in the tests then count in the
    // shortened list, the one the caller keeps.
    if (!scList.isEmpty() && scList.first() == op::And) {
        scList.removeFirst();
    }
    std::vector<ConditionPiece> signs = signPart(scList, builder);
    const std::vector<ConditionPiece> exams = examPart(ecList, builder);

    // This also happens when scList holds nothing but ignored signs. The exams then join the
    // eligibility tests through their own leading operator.
    if (signs.empty()) {
        pieces.insert(pieces.end(), exams.begin(), exams.end());
    } else {
        // A dangling "and" of the signs merges into an exam "not" but stays before an exam
        // "and", which leaves the statement incomplete.
        if (!exams.empty() && exams.front().kind == Kind::AndNot &&
            signs.back().kind == Kind::And) {
            // push saw the two parts separately, so its merge is repeated here: signs [a, and]
            // with exams [not, x] give a AND NOT x.
            signs.pop_back();
        }
        pieces.push_back({Kind::And});
        // Without the parenthesis, [a, or, b] would admit each row that matches b, whatever the
        // patient's sex and band, because OR binds looser than AND.
        pieces.push_back({Kind::Open});
        pieces.push_back(builder.test(makeTest(Column::S, Match::Anything, QString())));
        pieces.push_back({Kind::And});
        pieces.insert(pieces.end(), signs.begin(), signs.end());
        pieces.insert(pieces.end(), exams.begin(), exams.end());
        pieces.push_back({Kind::Close});
    }
    Condition& condition = builder.condition();
    condition.pieces = std::move(pieces);
    render(condition);
    // A reference into the builder would be copied on a plain return; moving from it is fine
    // because the builder ends here.
    return std::move(condition);
}

// Changes neither the number nor the order of the tests, so the copied pieces still point to the
// right ones. Sex and band, exams, negated signs and the always-true test are passed over.
Condition withSignHierarchy(const Condition& condition, const SignHierarchy& hierarchy) {
    if (hierarchy.empty()) {
        return condition;
    }
    Condition refined = condition;
    for (ConditionTest& test : refined.tests) {
        if (test.column != Column::S || test.match != Match::Plain || !test.asserted) {
            continue;
        }
        // Under "or" an always-true test would open the whole group.
        if (hierarchy.isContext(test.entry) && !test.underOr) {
            // The test stays in place with the pattern "%%" instead of being taken out, so the
            // operators around it keep their operands.
            test.weighsOnly = true;
        } else {
            test.generics = hierarchy.genericsOf(test.entry);
        }
    }
    // The copy still carries the SQL and values of the original until this call.
    render(refined);
    return refined;
}

// prepareDiagnosisRowids repeats this ordering by hand; change both together, or the rowids no
// longer line up with the full rows. The rowid settles ties in F.
QString diagnosisStatement(const Condition& condition) {
    return QStringLiteral("select * from Data where ") + condition.sql +
           QStringLiteral(" ORDER BY F DESC, rowid ASC");
}

namespace {

// Entries reach the database as bound values, not as SQL text, so an apostrophe in one cannot end
// a string early.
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
