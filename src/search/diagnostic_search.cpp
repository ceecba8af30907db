#include "search/diagnostic_search.h"

#include "core/db_error.h"
#include "core/descrambler.h"
#include "core/kb_query.h"
#include "search/context_list.h"
#include "search/formula.h"
#include "search/formula_query.h"
#include "search/kb_lines.h"
#include "search/learning_list.h"
#include "search/patient_filter.h"
#include "search/text_lines.h"

#include <algorithm>

namespace symptora {

namespace {

// A computation that cannot go on: the search ends as if the statement had been rejected.
struct ScoreFailure {
    QString message;
};

qint64 add(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        throw ScoreFailure{QStringLiteral("Dépassement de capacité")};
    }
    return sum;
}

qint64 multiply(qint64 a, qint64 b) {
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        throw ScoreFailure{QStringLiteral("Dépassement de capacité")};
    }
    return product;
}

qint64 divide(qint64 a, qint64 b) {
    if (b == 0) {
        throw ScoreFailure{QStringLiteral("Division par zéro")};
    }
    if (b == -1) {
        return multiply(a, -1);
    }
    return a / b;
}

qint64 wholeNumber(const QString& text) {
    const std::optional<qint64> value = parseWholeNumber(text);
    if (!value) {
        throw ScoreFailure{u'\'' + text +
                           QStringLiteral("' n'est pas une valeur entière correcte")};
    }
    return *value;
}

// The share of a pathology's text that the formula's entries represent: the sum of the
// integer percentages of each entry's length in the length of the lines.
qint64 share(const QStringList& formula, bool (*isOperator)(const QString&), qint64 linesLength) {
    qint64 sum = 0;
    for (const QString& element : formula) {
        if (!isOperator(element)) {
            sum = add(sum, divide(multiply(GetSC(element).size(), 100), linesLength));
        }
    }
    return sum;
}

QStringList signLines(const KbQuery& query) {
    return splitLines(
        Descramble(query.fieldText(QStringLiteral("S")), knowledgeBaseKey(), false, true));
}

// Scores one row; the signs and exam entries it lists are added to the context lists.
qint64 scoreRow(const KbQuery& query, const SearchRequest& request, const QString& name,
                QStringList& signs, QStringList& examResults) {
    const bool probability = request.sort == SortCriterion::Probability;
    qint64 score = wholeNumber(query.fieldText(QStringLiteral("F")));

    const QStringList lines = signLines(query);
    const qint64 signShare = share(request.scList, isSignOperator, joinedLength(lines));
    if (probability && signShare != 0) {
        score = multiply(score, signShare);
    }
    for (const QString& line : lines) {
        const QString sign = GetSC(line);
        signs.append(sign);
        if (Entree(request.scList, sign) == entry_state::Asserted) {
            const std::optional<int> weight = Get_P(line);
            if (!weight) {
                throw ScoreFailure{QStringLiteral("Poids incorrect : ") + line};
            }
            std::optional<qint64> learned = 0;
            if (request.learning != nullptr) {
                learned = request.learning->adjustment(name, sign);
                if (!learned) {
                    throw ScoreFailure{QStringLiteral("Apprentissage incorrect pour ") + name};
                }
            }
            score = add(add(score, *weight), *learned);
        }
    }

    const QStringList exams = splitLines(query.fieldText(QStringLiteral("E")));
    for (const QString& line : exams) {
        examResults.append(GetSC(line));
    }
    const qint64 examShare = share(request.ecList, isExamOperator, joinedLength(exams));
    if (probability && examShare != 0) {
        score = multiply(score, examShare);
    }
    return score;
}

QString countedTitle(qsizetype rows) {
    if (rows == 0) {
        return QStringLiteral("Pas de diagnostic !");
    }
    return QString::number(rows) + (rows == 1 ? QStringLiteral("   Diagnostic évoqué")
                                              : QStringLiteral("   Diagnostics évoqués"));
}

void rankRows(std::vector<DiagnosisRow>& rows) {
    const auto byScore = [](const DiagnosisRow& a, const DiagnosisRow& b) {
        return a.score > b.score;
    };
    std::stable_sort(rows.begin(), rows.end(), byScore);
    if (rows.empty()) {
        return;
    }
    const qint64 top = rows.front().score;
    std::vector<qint64> percentages(rows.size(), 99);
    for (size_t i = 1; i < rows.size(); ++i) {
        percentages[i] = divide(multiply(rows[i].score, 99), top);
    }
    // The list is sorted once more on the percentages it shows; with a negative best score
    // they no longer follow the scores.
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return percentages[a] > percentages[b]; });
    std::vector<DiagnosisRow> ranked;
    ranked.reserve(rows.size());
    for (const size_t i : order) {
        rows[i].percentage = QString::number(percentages[i]);
        ranked.push_back(std::move(rows[i]));
    }
    rows = std::move(ranked);
}

QString tabTitle(const QString& caption, qsizetype count, bool marked) {
    return caption + QStringLiteral(" (") + QString::number(count) + u')' +
           (marked ? QStringLiteral(" *") : QString());
}

} // namespace

QString defaultDiagnosisTitle() {
    return QStringLiteral("Diagnostics évoqués");
}

QString scoreColumnTitle(SortCriterion sort) {
    return sort == SortCriterion::Probability ? QStringLiteral("0,") : QStringLiteral("%");
}

SearchResult Requette(KbQuery& query, const Condition& formule, const SearchRequest& request) {
    SearchResult result;
    QStringList signs;
    QStringList examResults;
    bool gathered = false;
    try {
        prepareDiagnosisQuery(query, formule);
        query.open();
        if (request.mode == SearchMode::List) {
            for (query.first(); !query.eof(); query.next()) {
                DiagnosisRow row;
                row.name = query.fieldText(QStringLiteral("P"));
                row.score = scoreRow(query, request, row.name, signs, examResults);
                result.rows.push_back(std::move(row));
            }
            result.diagnosisTitle = countedTitle(static_cast<qsizetype>(result.rows.size()));
            rankRows(result.rows);
        } else {
            result.diagnosisTitle = defaultDiagnosisTitle();
            for (query.first(); !query.eof(); query.next()) {
                for (const QString& line : signLines(query)) {
                    signs.append(GetSC(line));
                }
                const QString exams = Descramble(query.fieldText(QStringLiteral("E")),
                                                 knowledgeBaseKey(), false, true);
                for (const QString& line : splitLines(exams)) {
                    examResults.append(GetSC(line));
                }
            }
        }

        gathered = true;
        result.contextSigns = sortedUniqueIgnoringCase(signs);
        result.contextExamResults = sortedUniqueIgnoringCase(examResults);
        removeFirstOccurrences(result.contextSigns, request.scList);
        removeFirstOccurrences(result.contextExamResults, request.ecList);
        QStringList examNames;
        examNames.reserve(result.contextExamResults.size());
        for (const QString& entry : std::as_const(result.contextExamResults)) {
            examNames.append(GetEC(entry));
        }
        result.contextExams = sortedUniqueIgnoringCase(examNames);
        removeFirstOccurrences(result.contextExams, {QStringLiteral("0")});
        FilterSignsForPatient(query, result.contextSigns, request.patient);

        const bool evokes = !result.rows.empty();
        result.signTabTitle =
            tabTitle(QStringLiteral("Signes cliniques / Symptômes"), result.contextSigns.size(),
                     !request.scList.isEmpty() && evokes);
        result.examTabTitle =
            tabTitle(QStringLiteral("Examens complémentaires"), result.contextExams.size(),
                     !request.ecList.isEmpty() && evokes);
        return result;
    } catch (const DbError& e) {
        result.error = e.message();
        // A damaged, locked or missing file is no fault of the formula.
        result.rejected = e.kind() == DbFailure::Statement;
    } catch (const ScoreFailure& e) {
        result.error = e.message;
    }
    result.failed = true;
    result.rows.clear();
    result.diagnosisTitle = defaultDiagnosisTitle();
    if (!gathered) {
        result.contextSigns = sortedUniqueIgnoringCase(signs);
        result.contextExamResults = sortedUniqueIgnoringCase(examResults);
    }
    return result;
}

int rowOfDiagnosis(const SearchResult& result, const QString& name) {
    for (size_t i = 0; i < result.rows.size(); ++i) {
        if (result.rows[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace symptora
