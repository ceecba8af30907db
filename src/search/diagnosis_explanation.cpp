/*
 * Explains one named diagnosis by scoring its row again, this time with a trace. The name is
 * looked up among the ranked rows, then among the near misses, and the percentage is copied from
 * whichever holds it. The pathology's row from the table then gives the trace, and its lines are
 * compared with the formula to find what it does not list and what to look for. The table, request
 * and result must therefore belong to the same search, or the copied percentage and the trace
 * would disagree.
 */
#include "search/diagnosis_explanation.h"

#include "search/data_rows.h"
#include "search/formula.h"
#include "search/kb_lines.h"
#include "search/near_misses.h"
#include "search/text_lines.h"

#include <algorithm>

namespace symptora {

namespace {

// Compares names with their case; if two rows share a name, the first in the table's order is
// taken.
const DataRow* rowNamed(const DataRows& table, const QString& name) {
    for (const DataRow& row : table.rows()) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

bool lists(const InternedTexts& texts, const std::vector<int>& ids, const QString& entry) {
    return std::any_of(ids.begin(), ids.end(), [&](int id) {
        return texts.text(id).compare(entry, Qt::CaseInsensitive) == 0;
    });
}

std::vector<int> signIds(const DataRow& row) {
    std::vector<int> ids;
    for (const SignLine& line : row.signs) {
        ids.push_back(line.sign);
    }
    return ids;
}

} // namespace

std::optional<DiagnosisExplanation> explainDiagnosis(const DataRows& table,
                                                     const SearchRequest& request,
                                                     const SearchResult& result,
                                                     const QString& name) {
    DiagnosisExplanation explanation;
    explanation.name = name;
    SearchRequest scored = request;
    const int row = rowOfDiagnosis(result, name);
    if (row >= 0) {
        explanation.percentage = result.rows[static_cast<size_t>(row)].percentage;
    } else {
        const auto miss = std::find_if(result.nearMisses.begin(), result.nearMisses.end(),
                                       [&](const NearMiss& m) { return m.name == name; });
        if (miss == result.nearMisses.end()) {
            return std::nullopt;
        }
        explanation.nearMiss = true;
        explanation.missing = miss->missing;
        explanation.percentage = miss->percentage;
        // A sign near miss was scored as if the missing entry were ignored, so the trace must be
        // computed on the same altered formula. A missing exam leaves the sign formula as it was.
        if (!miss->missingIsExam) {
            scored.scList = withEntryIgnored(request.scList, miss->missingElement);
        }
    }
    const DataRow* pathology = rowNamed(table, name);
    if (pathology == nullptr) {
        return std::nullopt;
    }
    const InternedTexts& texts = table.texts();
    explanation.urgent = pathology->urgent;
    explanation.probability = request.sort == SortCriterion::Probability;
    RowScorer scorer(scored, texts, &table.hierarchy());
    // The scorer needs somewhere to gather signs and exams, as in a search; nothing below reads
    // them.
    InternedTexts::Collector signs(texts);
    InternedTexts::Collector exams(texts);
    scorer.score(*pathology, signs, exams, &explanation.trace);

    // The formula's entries it does not list, nor explains through a generic form.
    const std::vector<int> ownSigns = signIds(*pathology);
    for (const QString& element : request.scList) {
        if (isSignOperator(element) || lists(texts, ownSigns, element) ||
            std::any_of(explanation.trace.matches.begin(), explanation.trace.matches.end(),
                        [&](const ScoreTrace::Match& m) { return m.entry == element; })) {
            continue;
        }
        explanation.unlisted.append(element);
    }
    for (const QString& element : request.ecList) {
        if (!isExamOperator(element) && !lists(texts, pathology->examResults, element)) {
            explanation.unlisted.append(element);
        }
    }

    // The starred lines, and the heaviest signs not yet in the formula.
    const QStringList lines = splitLines(QString::fromUtf8(pathology->signsUtf8));
    std::vector<std::pair<QString, qint64>> candidates;
    for (const QString& line : lines) {
        const QString sign = GetSC(line);
        // Only the text before the first bar counts: "a*|5" is starred, "a|5*" is not. This comes
        // before the skips below, so a starred sign already in the formula is still reported.
        if (line.section(u'|', 0, 0).contains(u'*')) {
            explanation.starredSigns.append(sign);
        }
        const std::optional<int> weight = Get_P(line);
        // A sign that appears on several lines keeps the weight of its first line among the
        // candidates.
        if (line.contains(QStringLiteral("Pathologie : ")) ||
            containsIgnoringCase(request.scList, sign) ||
            std::any_of(candidates.begin(), candidates.end(),
                        [&](const auto& c) { return c.first == sign; })) {
            continue;
        }
        // A line without a numeric weight counts as 0 and so falls behind the positive weights.
        candidates.push_back({sign, weight.value_or(0)});
    }
    // Stable, so equal weights keep the order of the lines: 30, 50, 30 becomes 50, then the first
    // 30, then the second.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (candidates.size() > size_t(kSignsToLookFor)) {
        candidates.resize(size_t(kSignsToLookFor));
    }
    explanation.toLookFor = std::move(candidates);
    return explanation;
}

} // namespace symptora
