/*
 * Walks the table once and keeps the rows outside the main list that pass the condition when a
 * single asserted test is forced to true. RowTests holds the results for the current row, so the
 * eligibility check, the candidate loop and evaluateCondition share them; moveTo has to come
 * before value. A row kept is scored by the RowScorer made for its missing entry, and the whole
 * set is then ranked, cut and given percentages.
 */
#include "search/near_misses.h"

#include "core/like_matcher.h"
#include "search/condition_evaluation.h"
#include "search/data_rows.h"
#include "search/formula.h"
#include "search/row_scorer.h"

#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>

namespace symptora {

namespace {

using Column = ConditionTest::Column;

bool listsSignLine(const DataRow& row, const InternedTexts& texts, const QString& sign) {
    return std::any_of(row.signs.begin(), row.signs.end(), [&](const SignLine& line) {
        return texts.text(line.sign).compare(sign, Qt::CaseInsensitive) == 0;
    });
}

// The tests of a condition evaluated on one row at a time, each at most once.
class RowTests {
public:
    // The patterns are built once for the whole table and share their index with condition.tests
    // and values_. The condition and the texts are held by reference and must outlive this object.
    RowTests(const Condition& condition, const InternedTexts& texts)
        : condition_(condition), texts_(texts), values_(condition.tests.size()) {
        patterns_.reserve(condition.tests.size());
        for (const ConditionTest& test : condition.tests) {
            patterns_.emplace_back(test.pattern().toStdU32String());
        }
    }

    // Clearing the results is what ties them to the new row: without it, value() would answer for
    // the previous one. The row is kept by address, so it must stay in place until the next move.
    void moveTo(const DataRow& row) {
        row_ = &row;
        std::fill(values_.begin(), values_.end(), std::nullopt);
    }

    bool value(int test) {
        // A reference into values_, so the assignment below is what stores the result.
        std::optional<bool>& known = values_[static_cast<size_t>(test)];
        if (!known) {
            known = compute(condition_.tests[static_cast<size_t>(test)],
                            patterns_[static_cast<size_t>(test)]);
        }
        return *known;
    }

private:
    bool compute(const ConditionTest& test, const LikePattern& pattern) const {
        const QByteArray& text = test.column == Column::I   ? row_->terrainUtf8
                                 : test.column == Column::S ? row_->signsUtf8
                                                            : row_->examsUtf8;
        // The pattern runs over the text of the test's own column; only when it fails are the
        // generics tried, each against whole sign lines of the row, ignoring case.
        if (pattern.matchesUtf8(std::string_view(text.constData(), size_t(text.size())))) {
            return true;
        }
        return std::any_of(test.generics.begin(), test.generics.end(),
                           [&](const QString& g) { return listsSignLine(*row_, texts_, g); });
    }

    const Condition& condition_;
    const InternedTexts& texts_;
    std::vector<LikePattern> patterns_;
    std::vector<std::optional<bool>> values_;
    const DataRow* row_ = nullptr;
};

} // namespace

QStringList withEntryIgnored(QStringList scList, int element) {
    // The operator lands just before the entry: element 2 of [A, and, B] gives [A, and, Ignore,
    // B]. The list is taken by value, so the caller's formula stays as it was.
    scList.insert(element, op::Ignore);
    return scList;
}

std::vector<NearMiss> findNearMisses(const DataRows& table, const Condition& condition,
                                     const SearchRequest& request,
                                     const std::vector<DiagnosisRow>& main) {
    std::vector<int> asserted;
    int assertedEntries = 0;
    for (size_t i = 0; i < condition.tests.size(); ++i) {
        const ConditionTest& test = condition.tests[i];
        if (test.asserted) {
            ++assertedEntries;
            // A context entry that only weighs can leave nothing out.
            if (!test.weighsOnly) {
                asserted.push_back(static_cast<int>(i));
            }
        }
    }
    // Entries that only weigh count here although they are no candidates: one ordinary entry plus
    // one of those is enough to go on. With a single asserted entry, forcing it would leave no
    // asserted entry for the row to match.
    if (assertedEntries < 2) {
        return {};
    }
    QSet<QString> listed;
    for (const DiagnosisRow& row : main) {
        listed.insert(row.name);
    }
    std::vector<int> eligibility;
    for (size_t i = 0; i < condition.tests.size(); ++i) {
        // These tests must hold for real. Past that check they are all true, so none of them can
        // become the missing entry.
        if (condition.tests[i].column == Column::I) {
            eligibility.push_back(static_cast<int>(i));
        }
    }

    const InternedTexts& texts = table.texts();
    RowTests tests(condition, texts);
    // One scorer per entry that may be taken as satisfied, made when first needed.
    std::vector<std::unique_ptr<SearchRequest>> requests(condition.tests.size());
    // Declared after requests, so destroyed before it: each scorer keeps a reference to its
    // SearchRequest, whose address the unique_ptr keeps fixed.
    std::vector<std::unique_ptr<RowScorer>> scorers(condition.tests.size());
    InternedTexts::Collector ignoredSigns(texts);
    InternedTexts::Collector ignoredExams(texts);

    std::vector<NearMiss> found;
    for (const int index : table.statementOrder()) {
        const DataRow& row = table.rows()[static_cast<size_t>(index)];
        if (listed.contains(row.name)) {
            continue;
        }
        tests.moveTo(row);
        if (!std::all_of(eligibility.begin(), eligibility.end(),
                         [&](int t) { return tests.value(t); })) {
            continue;
        }
        for (const int candidate : asserted) {
            if (tests.value(candidate)) {
                continue;
            }
            // Only the candidate is forced; the other tests keep their real values. For "A and B
            // and C", a row with A alone still fails when B is forced, because C is false.
            const std::optional<bool> passes = evaluateCondition(
                condition, [&](int t) { return t == candidate || tests.value(t); });
            if (!passes) {
                return {}; // an incomplete formula: the search itself was rejected
            }
            if (!*passes) {
                continue;
            }
            const ConditionTest& test = condition.tests[static_cast<size_t>(candidate)];
            auto& scorer = scorers[static_cast<size_t>(candidate)];
            if (!scorer) {
                auto& ignored = requests[static_cast<size_t>(candidate)];
                ignored = std::make_unique<SearchRequest>(request);
                // Only the sign formula is rewritten. For a missing exam the copied request stays
                // unchanged, so that exam's length still counts in the exam share.
                if (test.column == Column::S) {
                    ignored->scList = withEntryIgnored(request.scList, test.element);
                }
                scorer = std::make_unique<RowScorer>(*ignored, texts, &table.hierarchy());
            }
            NearMiss miss;
            miss.name = row.name;
            miss.missing = test.entry;
            miss.missingIsExam = test.column == Column::E;
            miss.missingElement = test.element;
            miss.urgent = row.urgent;
            miss.score = scorer->score(row, ignoredSigns, ignoredExams);
            found.push_back(std::move(miss));
            // A row gives one near miss at most, labelled with the first entry, in the order of
            // the tests, that lets it pass.
            break;
        }
    }
    // Sorting comes before the cut so that the best ones remain; being stable, it leaves equal
    // scores in statement order.
    std::stable_sort(found.begin(), found.end(),
                     [](const NearMiss& a, const NearMiss& b) { return a.score > b.score; });
    if (found.size() > size_t(kMaxNearMisses)) {
        found.resize(size_t(kMaxNearMisses));
    }
    if (!found.empty()) {
        // Relies on main being sorted best first. Multiplying before dividing keeps the integer
        // result useful: 40 against a best of 120 gives 3960 / 120 = 33. A near miss that
        // outscores main goes above 99, and a best score of 0 throws ScoreFailure.
        const qint64 best = main.empty() ? found.front().score : main.front().score;
        for (NearMiss& miss : found) {
            miss.percentage = QString::number(checkedDivide(checkedMultiply(miss.score, 99), best));
        }
    }
    return found;
}

} // namespace symptora
