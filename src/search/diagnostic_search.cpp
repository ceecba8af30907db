/*
 * Runs a search from condition to displayed lists. The condition is first widened with the sign
 * hierarchy when there is one, then the matching rows come from the kept table or from a fresh
 * read. List mode scores and ranks them, while context mode only gathers their signs and exams;
 * both then build the suggestion lists and tab titles. Database and score failures end up in the
 * result's fields, with the suggestions gathered so far.
 */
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
#include "search/near_misses.h"
#include "search/patient_filter.h"
#include "search/row_scorer.h"
#include "search/sign_hierarchy.h"
#include "search/text_lines.h"

#include <algorithm>
#include <optional>

namespace symptora {

namespace {

// The rows the condition selects, in the statement's order: from the table read once when
// the request has one, otherwise read now into cold.
std::vector<const DataRow*> selectRows(KbQuery& query, const Condition& formule,
                                       const SearchRequest& request, DataRows& cold,
                                       const DataRows*& table) {
    // The pointers lead into the kept table or into cold, so neither may be reloaded while they
    // are in use. The table output names the one that was used, because interned ids have a
    // meaning only with the texts of their own table.
    std::vector<const DataRow*> selected;
    if (request.rows != nullptr) {
        prepareDiagnosisRowids(query, formule);
        bool complete = true;
        query.stream([&](const KbRow& row) {
            const DataRow* known = request.rows->row(row.value(0).toLongLong());
            // A single unknown rowid makes the whole kept selection unusable. The null pointers
            // pushed meanwhile never reach the caller: the list is cleared and the condition is
            // run again for the full columns.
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
    // Must be filled before any address is taken, since the assignment replaces the rows that cold
    // holds.
    cold = DataRows::fromSelection(query);
    for (const DataRow& row : cold.rows()) {
        selected.push_back(&row);
    }
    table = &cold;
    return selected;
}

// For example, 3 rows of which 1 is urgent give "3   Diagnostics évoqués (1 urgence)".
QString countedTitle(qsizetype rows, qsizetype urgent) {
    if (rows == 0) {
        return QStringLiteral("Pas de diagnostic !");
    }
    QString title = QString::number(rows) + (rows == 1 ? QStringLiteral("   Diagnostic évoqué")
                                                       : QStringLiteral("   Diagnostics évoqués"));
    if (urgent > 0) {
        title += QStringLiteral(" (") + QString::number(urgent) +
                 (urgent == 1 ? QStringLiteral(" urgence)") : QStringLiteral(" urgences)"));
    }
    return title;
}

void rankRows(std::vector<DiagnosisRow>& rows) {
    const auto byScore = [](const DiagnosisRow& a, const DiagnosisRow& b) {
        return a.score > b.score;
    };
    // Stable, so equal scores keep the statement's order.
    std::stable_sort(rows.begin(), rows.end(), byScore);
    if (rows.empty()) {
        return;
    }
    const qint64 top = rows.front().score;
    std::vector<qint64> percentages(rows.size(), 99);
    // The best row keeps its 99 without a division, so a lone diagnosis with a score of 0 is still
    // shown. Scores of 90, 60 and 30 give 99, 66 and 33. With a best score of -10 followed by -20,
    // the second gets 198 and moves to the front in the sort below.
    for (size_t i = 1; i < rows.size(); ++i) {
        percentages[i] = checkedDivide(checkedMultiply(rows[i].score, 99), top);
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
    // Each index occurs once in order, so no row is read after it has been moved out.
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
    // Declared outside the try because the failure path still reads the collectors, which are
    // built on the texts of the table used.
    DataRows cold;
    const DataRows* table = nullptr;
    std::optional<InternedTexts::Collector> signs;
    std::optional<InternedTexts::Collector> examResults;
    bool gathered = false;
    try {
        const SignHierarchy* hierarchy = request.hierarchy;
        // Loading leaves the query with another statement, so it must come before the selection is
        // prepared. The kept table's hierarchy replaces the one in the request.
        if (request.rows != nullptr) {
            request.rows->ensureLoaded(query);
            hierarchy = &request.rows->hierarchy();
            result.predatesHierarchy = request.rows->predatesHierarchy();
        }
        const Condition condition =
            hierarchy != nullptr ? withSignHierarchy(formule, *hierarchy) : formule;
        const std::vector<const DataRow*> selected =
            selectRows(query, condition, request, cold, table);
        // The collectors can only be created here, once selectRows has settled which table the ids
        // belong to. Until then they are empty optionals, which the failure path tests.
        signs.emplace(table->texts());
        examResults.emplace(table->texts());
        if (request.mode == SearchMode::List) {
            RowScorer scorer(request, table->texts(), hierarchy);
            result.rows.reserve(selected.size());
            for (const DataRow* pathology : selected) {
                DiagnosisRow row;
                row.name = pathology->name;
                row.urgent = pathology->urgent;
                // Scoring also feeds the two collectors, which is the only source of the
                // suggestions in list mode.
                row.score = scorer.score(*pathology, *signs, *examResults);
                result.rows.push_back(std::move(row));
            }
            result.diagnosisTitle =
                countedTitle(static_cast<qsizetype>(result.rows.size()), urgentCount(result.rows));
            rankRows(result.rows);
            // When the selection fell back to cold, table no longer equals request.rows and the
            // near misses are skipped. They are given the rows after ranking, best score first.
            if (request.nearMisses && table == request.rows) {
                result.nearMisses = findNearMisses(*table, condition, request, result.rows);
            }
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

        // From here on the lists are assigned directly. If reading the patient's excluded signs
        // then fails, the lists already built stay in the result, and the failure path does not
        // rebuild them.
        gathered = true;
        result.contextSigns = signs->sortedForReader(request.scList);
        result.contextExamResults = examResults->sortedForReader(request.ecList);
        QStringList examNames;
        examNames.reserve(result.contextExamResults.size());
        for (const QString& entry : std::as_const(result.contextExamResults)) {
            examNames.append(GetEC(entry));
        }
        // Several results can belong to one exam, so the names are merged before they are offered.
        // After that merge at most one "0" is left to remove.
        result.contextExams = sortedUniqueIgnoringCase(examNames);
        removeFirstOccurrences(result.contextExams, {QStringLiteral("0")});
        const QStringList excluded = request.rows != nullptr
                                         ? request.rows->signsExcludedFor(query, request.patient)
                                         : signsExcludedForPatient(query, request.patient);
        // Sorted a second time, now also leaving out the signs that do not fit the patient.
        result.contextSigns = signs->sortedForReader(request.scList + excluded);

        // Context mode leaves rows empty, so its tab titles never carry the star.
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
    // A failure during scoring can leave rows that are scored but not ranked; none of them may be
    // shown.
    result.rows.clear();
    result.diagnosisTitle = defaultDiagnosisTitle();
    if (!gathered && signs) {
        result.contextSigns = signs->sortedForReader();
        result.contextExamResults = examResults->sortedForReader();
    }
    return result;
}

qsizetype urgentCount(const std::vector<DiagnosisRow>& rows) {
    return std::count_if(rows.begin(), rows.end(), [](const DiagnosisRow& r) { return r.urgent; });
}

// Since the rows are ranked, the first of two equal names is the better placed one.
int rowOfDiagnosis(const SearchResult& result, const QString& name) {
    for (size_t i = 0; i < result.rows.size(); ++i) {
        if (result.rows[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace symptora
