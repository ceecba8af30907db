/*
 * Explains why a diagnosis was ranked and lets the user act on that explanation by editing the
 * case's formulas. searched() keeps the request of a search, which explain() later combines with
 * the session's current result, so it has to be told of every new search. Free functions hold the
 * text and list work: one lays out an explanation as display lines, two others take an entry out
 * of a sign or exam formula. The actions pass their changes through the session, which holds the
 * formulas and runs the searches.
 */
#include "presentation/case_differential.h"

#include "presentation/case_session.h"
#include "presentation/message_boxes.h"
#include "search/data_rows.h"
#include "search/formula.h"
#include "search/formula_rules.h"
#include "search/row_scorer.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

QString quoted(const QString& text) {
    return u"« "_s + text + u" »"_s;
}

// Number writes the minus itself, so only the plus is added: 3 gives "+3", 0 gives "0", -2 gives
// "-2".
QString signedNumber(qint64 value) {
    return value > 0 ? u"+"_s + QString::number(value) : QString::number(value);
}

// Accepts any index, even -1 or one past the end, so callers can probe the neighbours of an entry
// without checking bounds.
bool joins(const QStringList& list, qsizetype at) {
    return at >= 0 && at < list.size() && (list.at(at) == op::And || list.at(at) == op::Or);
}

} // namespace

// Lines are added in display order, from title to total. Title, prevalence and total are always
// present; a list with no items leaves out its heading as well.
std::vector<ExplanationLine> explanationLines(const DiagnosisExplanation& e) {
    using Kind = ExplanationLine::Kind;
    std::vector<ExplanationLine> lines;
    auto add = [&](Kind kind, const QString& text, const QString& sign = QString()) {
        lines.push_back({kind, text, sign});
    };
    QString title = e.name;
    if (e.nearMiss) {
        title += u" — diagnostic proche, sans "_s + quoted(e.missing);
    }
    add(Kind::Title, title);
    if (e.urgent) {
        add(Kind::Detail, QString::fromUtf16(kUrgentTooltip));
    }
    add(Kind::Detail, u"Prévalence (F) : "_s + QString::number(e.trace.prevalence));

    if (!e.trace.matches.empty()) {
        add(Kind::Heading, u"Entrées qu'il explique"_s);
        for (const ScoreTrace::Match& m : e.trace.matches) {
            QString text = m.entry;
            // The matched line is named only when it differs from the entry by more than case, as
            // it then matched through a generic form.
            if (m.line.compare(m.entry, Qt::CaseInsensitive) != 0) {
                text += u" : par sa forme générique "_s + quoted(m.line);
            }
            text += u", poids "_s + QString::number(m.weight);
            // A learned part of zero is left out. Weight 5 with learned -2 ends in ", poids 5,
            // appris -2".
            if (m.learned != 0) {
                text += u", appris "_s + signedNumber(m.learned);
            }
            add(Kind::Detail, text);
        }
    }
    if (e.probability) {
        add(Kind::Detail, u"Part des signes : "_s + QString::number(e.trace.signShare));
        add(Kind::Detail, u"Part des examens : "_s + QString::number(e.trace.examShare));
    }
    if (!e.unlisted.isEmpty()) {
        add(Kind::Heading, u"Entrées qu'il ne liste pas"_s);
        for (const QString& entry : e.unlisted) {
            // On a near miss, the one unlisted entry that ruled the diagnosis out is marked among
            // the others.
            const bool excluding = e.nearMiss && entry.compare(e.missing, Qt::CaseInsensitive) == 0;
            add(Kind::Detail, excluding ? entry + u" (l'a écarté)"_s : entry);
        }
    }
    if (!e.starredSigns.isEmpty()) {
        add(Kind::Heading, u"Signes qui l'excluraient (après « not »)"_s);
        for (const QString& sign : e.starredSigns) {
            add(Kind::Detail, sign);
        }
    }
    if (!e.toLookFor.empty()) {
        add(Kind::Heading, u"À rechercher"_s);
        for (const auto& [sign, weight] : e.toLookFor) {
            // The bare sign goes along as the third value, because the displayed text also carries
            // the weight and could not be entered as a sign.
            add(Kind::LookFor, sign + u" (poids "_s + QString::number(weight) + u')', sign);
        }
    }
    add(Kind::Total,
        u"Score : "_s + QString::number(e.trace.total) + u", soit "_s + e.percentage + u" %"_s);
    return lines;
}

// Moves the entry behind op::Ignore instead of dropping it, so the formula still shows it. An
// index outside the list returns the formula unchanged.
QStringList signFormulaIgnoring(const QStringList& scList, int element) {
    if (element < 0 || element >= scList.size()) {
        return scList;
    }
    const QString entry = scList.at(element);
    // first and last bound the range to remove, both included. It widens over enclosing
    // parentheses, then over one joining operator.
    qsizetype first = element;
    qsizetype last = element;
    // An entry alone in its parentheses takes them along.
    while (first > 0 && last + 1 < scList.size() && scList.at(first - 1) == op::Open &&
           scList.at(last + 1) == op::Close) {
        --first;
        ++last;
    }
    // Exactly one joining operator goes, the one before if there is one, else the one after. For a
    // and ( b ) with b at index 3, the range grows from 3..3 to 2..4, then to 1..4, leaving a,
    // then op::Ignore and b.
    if (joins(scList, first - 1)) {
        --first;
    } else if (joins(scList, last + 1)) {
        ++last;
    }
    QStringList signs = scList;
    signs.remove(first, last - first + 1);
    signs << op::Ignore << entry;
    // One correction per run: repeat until the formula stays as it is.
    for (QStringList before; before != signs;) {
        before = signs;
        NormalizeSC(signs);
    }
    return signs;
}

// Unlike a sign, an exam is removed outright and leaves no trace in the formula. An index outside
// the list changes nothing.
QStringList examFormulaWithout(const QStringList& ecList, int element) {
    if (element < 0 || element >= ecList.size()) {
        return ecList;
    }
    QStringList exams = ecList;
    // The operator before the exam goes with it: in x, operator, y, removing y at index 2 takes
    // two elements from index 1 and leaves x.
    const bool withOperator = element > 0 && isExamOperator(exams.at(element - 1));
    exams.remove(withOperator ? element - 1 : element, withOperator ? 2 : 1);
    // Removing the first exam from x, operator leaves a lone operator, which joins nothing, so the
    // list is emptied.
    if (!exams.isEmpty() && isExamOperator(exams.first()) && exams.size() == 1) {
        exams.clear();
    }
    NormalizeEC(exams);
    return exams;
}

CaseDifferential::CaseDifferential(CaseSession& session, const DataRows& table,
                                   MessageBoxes& messages)
    : session_(session), table_(table), messages_(messages) {}

void CaseDifferential::searched(const SearchRequest& request, const SearchResult& result) {
    request_ = request;
    // The notice about an older base is shown once in the life of this object, however many
    // searches follow.
    if (result.predatesHierarchy && !olderBaseTold_) {
        olderBaseTold_ = true;
        messages_.ask(informationBox(QString::fromUtf16(kOlderBaseSentence)));
    }
}

std::optional<DiagnosisExplanation> CaseDifferential::explain(const QString& name) const {
    const SearchResult& result = session_.result();
    // An explanation needs a remembered request in list mode, a result that did not fail, a name
    // and loaded tables; without any one of them there is none.
    if (!request_ || request_->mode != SearchMode::List || result.failed || name.isEmpty() ||
        !table_.loaded()) {
        return std::nullopt;
    }
    try {
        return explainDiagnosis(table_, *request_, result, name);
    } catch (const ScoreFailure&) {
        // The search that ranked it scored it without failing: nothing to explain otherwise.
        return std::nullopt;
    }
}

std::optional<CaseDifferential::IgnoredEntry>
CaseDifferential::ignoreMissingEntry(const QString& nearMiss) {
    const std::vector<NearMiss>& misses = session_.result().nearMisses;
    const auto miss = std::find_if(misses.begin(), misses.end(),
                                   [&](const NearMiss& m) { return m.name == nearMiss; });
    // Also covers a name that is no longer among the near misses of the current result: the user
    // is told, and the formulas stay as they are.
    if (nearMiss.isEmpty() || miss == misses.end()) {
        messages_.ask(plainBox(QString::fromUtf16(kNoNearMissSelected)));
        return std::nullopt;
    }
    // Copied before the search below: miss points into the list of near misses, which a new search
    // may replace.
    const IgnoredEntry ignored{miss->missing, miss->missingIsExam};
    // The near miss's element indexes the formula it was found with, which is the case's.
    if (ignored.exam) {
        session_.setFormula(session_.SCList(),
                            examFormulaWithout(session_.EC_List(), miss->missingElement));
    } else {
        session_.setFormula(signFormulaIgnoring(session_.SCList(), miss->missingElement),
                            session_.EC_List());
    }
    // Searches again at once, in the list mode that explain() requires, so the ranking reflects
    // the shortened formula.
    session_.runSearch(SearchMode::List);
    return ignored;
}

// Only a trailing "not" or "or" needs the extra step; an empty formula or any other ending goes
// straight to the validation.
void CaseDifferential::enterSignToLookFor(const QString& sign) {
    const QStringList& signs = session_.SCList();
    // "and" replaces a dangling "not" or "or"; after an entry the validation adds it.
    if (!signs.isEmpty() && (signs.last() == op::Not || signs.last() == op::Or)) {
        session_.pressOperator(op::And, QString());
    }
    // As a sign picked among the suggestions for a typed phrase: already there, offered,
    // or outside the evoked diagnoses with the questions that go with it.
    session_.Validation_RI(sign);
}

QStringList CaseDifferential::contextEntries(const QStringList& scList) const {
    QStringList context;
    if (!table_.loaded()) {
        return context;
    }
    for (const QString& element : scList) {
        // Operators share the list with the entries and are skipped before the hierarchy is asked.
        // Order and repeats are kept as in the formula.
        if (!isSignOperator(element) && table_.hierarchy().isContext(element)) {
            context.append(element);
        }
    }
    return context;
}

// Looks among the ranked rows and the near misses, since a diagnosis may be shown from either. The
// name must match exactly, and an unknown one is not urgent.
bool CaseDifferential::isUrgent(const QString& name) const {
    const SearchResult& result = session_.result();
    return std::any_of(result.rows.begin(), result.rows.end(),
                       [&](const DiagnosisRow& r) { return r.urgent && r.name == name; }) ||
           std::any_of(result.nearMisses.begin(), result.nearMisses.end(),
                       [&](const NearMiss& m) { return m.urgent && m.name == name; });
}

} // namespace symptora
