#include "search/diagnostic_search.h"

#include "core/db_error.h"
#include "core/descrambler.h"
#include "core/kb_query.h"
#include "search/context_list.h"
#include "search/data_rows.h"
#include "search/formula.h"
#include "search/formula_query.h"
#include "search/kb_lines.h"
#include "search/learning_list.h"
#include "search/patient_filter.h"
#include "search/text_lines.h"

#include <algorithm>
#include <optional>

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

// The lengths of the formula's entries (operators left out), as share() counts them.
std::vector<qint64> entryLengths(const QStringList& formula, bool (*isOperator)(const QString&)) {
    std::vector<qint64> lengths;
    for (const QString& element : formula) {
        if (!isOperator(element)) {
            lengths.push_back(GetSC(element).size());
        }
    }
    return lengths;
}

// The share of a pathology's text that the formula's entries represent: the sum of the
// integer percentages of each entry's length in the length of the lines.
qint64 share(const std::vector<qint64>& entryLengths, qint64 linesLength) {
    qint64 sum = 0;
    for (const qint64 length : entryLengths) {
        sum = add(sum, divide(multiply(length, 100), linesLength));
    }
    return sum;
}

// Scores the rows of one search; the signs and exam entries they list are collected for the
// context lists as they are met.
class RowScorer {
public:
    RowScorer(const SearchRequest& request, const InternedTexts& texts)
        : request_(request), texts_(texts),
          signLengths_(entryLengths(request.scList, isSignOperator)),
          examLengths_(entryLengths(request.ecList, isExamOperator)),
          stateOfText_(static_cast<size_t>(texts.size()), kUnknown) {}

    qint64 score(const DataRow& row, InternedTexts::Collector& signs,
                 InternedTexts::Collector& examResults) {
        const bool probability = request_.sort == SortCriterion::Probability;
        qint64 score = wholeNumber(row.frequencyText);
        const qint64 signShare = share(signLengths_, row.signsLength);
        if (probability && signShare != 0) {
            score = multiply(score, signShare);
        }
        for (const SignLine& line : row.signs) {
            signs.add(line.sign);
            if (state(line.sign) == entry_state::Asserted) {
                if (!line.weight) {
                    throw ScoreFailure{QStringLiteral("Poids incorrect : ") + line.line};
                }
                std::optional<qint64> learned = 0;
                if (request_.learning != nullptr) {
                    learned = request_.learning->adjustment(row.name, texts_.text(line.sign));
                    if (!learned) {
                        throw ScoreFailure{QStringLiteral("Apprentissage incorrect pour ") +
                                           row.name};
                    }
                }
                score = add(add(score, *line.weight), *learned);
            }
        }
        for (const int result : row.examResults) {
            examResults.add(result);
        }
        const qint64 examShare = share(examLengths_, row.examsLength);
        if (probability && examShare != 0) {
            score = multiply(score, examShare);
        }
        return score;
    }

private:
    static constexpr int kUnknown = -1;

    // Entree of a sign of the knowledge base, worked out once per search.
    int state(int sign) {
        int& known = stateOfText_[static_cast<size_t>(sign)];
        if (known == kUnknown) {
            known = Entree(request_.scList, texts_.text(sign));
        }
        return known;
    }

    const SearchRequest& request_;
    const InternedTexts& texts_;
    const std::vector<qint64> signLengths_;
    const std::vector<qint64> examLengths_;
    std::vector<int> stateOfText_;
};

// The rows the condition selects, in the statement's order: from the table read once when
// the request has one, otherwise read now into cold.
std::vector<const DataRow*> selectRows(KbQuery& query, const Condition& formule,
                                       const SearchRequest& request, DataRows& cold,
                                       const DataRows*& table) {
    std::vector<const DataRow*> selected;
    if (request.rows != nullptr) {
        request.rows->ensureLoaded(query);
        prepareDiagnosisRowids(query, formule);
        bool complete = true;
        query.stream([&](const KbRow& row) {
            const DataRow* known = request.rows->row(row.value(0).toLongLong());
            complete = complete && known != nullptr;
            selected.push_back(known);
        });
        if (complete) {
            table = request.rows;
            return selected;
        }
        selected.clear();
    }
    prepareDiagnosisQuery(query, formule);
    cold = DataRows::fromSelection(query);
    for (const DataRow& row : cold.rows()) {
        selected.push_back(&row);
    }
    table = &cold;
    return selected;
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
    DataRows cold;
    const DataRows* table = nullptr;
    std::optional<InternedTexts::Collector> signs;
    std::optional<InternedTexts::Collector> examResults;
    bool gathered = false;
    try {
        const std::vector<const DataRow*> selected =
            selectRows(query, formule, request, cold, table);
        signs.emplace(table->texts());
        examResults.emplace(table->texts());
        if (request.mode == SearchMode::List) {
            RowScorer scorer(request, table->texts());
            result.rows.reserve(selected.size());
            for (const DataRow* pathology : selected) {
                DiagnosisRow row;
                row.name = pathology->name;
                row.score = scorer.score(*pathology, *signs, *examResults);
                result.rows.push_back(std::move(row));
            }
            result.diagnosisTitle = countedTitle(static_cast<qsizetype>(result.rows.size()));
            rankRows(result.rows);
        } else {
            result.diagnosisTitle = defaultDiagnosisTitle();
            for (const DataRow* pathology : selected) {
                for (const SignLine& line : pathology->signs) {
                    signs->add(line.sign);
                }
                for (const int entry : pathology->examResults) {
                    examResults->add(entry);
                }
            }
        }

        gathered = true;
        result.contextSigns = signs->sortedForReader(request.scList);
        result.contextExamResults = examResults->sortedForReader(request.ecList);
        QStringList examNames;
        examNames.reserve(result.contextExamResults.size());
        for (const QString& entry : std::as_const(result.contextExamResults)) {
            examNames.append(GetEC(entry));
        }
        result.contextExams = sortedUniqueIgnoringCase(examNames);
        removeFirstOccurrences(result.contextExams, {QStringLiteral("0")});
        const QStringList excluded = request.rows != nullptr
                                         ? request.rows->signsExcludedFor(query, request.patient)
                                         : signsExcludedForPatient(query, request.patient);
        result.contextSigns = signs->sortedForReader(request.scList + excluded);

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
    if (!gathered && signs) {
        result.contextSigns = signs->sortedForReader();
        result.contextExamResults = examResults->sortedForReader();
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
