/*
 * Turns one row into an integer score that starts from its prevalence and gains the weights and
 * learned adjustments of the matched lines. The constructor prepares what depends on the formula
 * alone, and state() fills its cache as rows go by, so one scorer serves many rows of the same
 * request. Sums and products go through the checked helpers, and a bad number ends in ScoreFailure
 * instead of a wrong score.
 */
#include "search/row_scorer.h"

#include "search/formula.h"
#include "search/kb_lines.h"
#include "search/learning_list.h"
#include "search/sign_hierarchy.h"
#include "search/text_lines.h"

#include <optional>

namespace symptora {

qint64 checkedAdd(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        throw ScoreFailure{QStringLiteral("Dépassement de capacité")};
    }
    return sum;
}

qint64 checkedMultiply(qint64 a, qint64 b) {
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        throw ScoreFailure{QStringLiteral("Dépassement de capacité")};
    }
    return product;
}

qint64 checkedDivide(qint64 a, qint64 b) {
    if (b == 0) {
        throw ScoreFailure{QStringLiteral("Division par zéro")};
    }
    // The lowest 64-bit value divided by -1 does not fit and is undefined in C++; the checked
    // multiplication reports it. Other divisions truncate towards zero.
    if (b == -1) {
        return checkedMultiply(a, -1);
    }
    return a / b;
}

namespace {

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
        // Each entry is truncated on its own: lengths 10 and 5 in 30 give 33 + 16 = 49, not 50. A
        // text length of 0 throws as soon as there is one entry; with no entry nothing is divided
        // and the share is 0.
        sum = checkedAdd(sum, checkedDivide(checkedMultiply(length, 100), linesLength));
    }
    return sum;
}

// The pointer leads into row.signs and lives no longer than the row; null means the row does not
// list the sign.
const SignLine* lineOf(const DataRow& row, const InternedTexts& texts, const QString& sign) {
    for (const SignLine& line : row.signs) {
        if (texts.text(line.sign).compare(sign, Qt::CaseInsensitive) == 0) {
            return &line;
        }
    }
    return nullptr;
}

} // namespace

// The request and the texts are kept by reference and must outlive the scorer; the hierarchy is
// read only here. The cache is sized now, so a text numbered beyond this size would fall outside
// it.
RowScorer::RowScorer(const SearchRequest& request, const InternedTexts& texts,
                     const SignHierarchy* hierarchy)
    : request_(request), texts_(texts), signLengths_(entryLengths(request.scList, isSignOperator)),
      examLengths_(entryLengths(request.ecList, isExamOperator)),
      stateOfText_(static_cast<size_t>(texts.size()), kUnknown) {
    if (hierarchy == nullptr || hierarchy->empty()) {
        return;
    }
    for (const QString& element : request.scList) {
        if (isSignOperator(element) || Entree(request.scList, element) != entry_state::Asserted) {
            continue;
        }
        QStringList generics = hierarchy->genericsOf(element);
        if (!generics.isEmpty()) {
            generalised_.push_back({element, std::move(generics)});
        }
    }
}

int RowScorer::state(int sign) {
    // The state depends on the formula and the text, not on the row, so it stays valid from one
    // row to the next.
    int& known = stateOfText_[static_cast<size_t>(sign)];
    if (known == kUnknown) {
        known = Entree(request_.scList, texts_.text(sign));
    }
    return known;
}

qint64 RowScorer::learned(const DataRow& row, const QString& sign) const {
    if (request_.learning == nullptr) {
        return 0;
    }
    // No record gives 0 and the score goes on; an empty result means the records cannot be summed,
    // and that stops the search.
    const std::optional<qint64> learned = request_.learning->adjustment(row.name, sign);
    if (!learned) {
        throw ScoreFailure{QStringLiteral("Apprentissage incorrect pour ") + row.name};
    }
    return *learned;
}

qint64 RowScorer::score(const DataRow& row, InternedTexts::Collector& signs,
                        InternedTexts::Collector& examResults, ScoreTrace* trace) {
    const bool probability = request_.sort == SortCriterion::Probability;
    qint64 score = wholeNumber(row.frequencyText);
    // Computed in both sort modes, so a row with an empty sign text fails under either when the
    // formula has a sign entry.
    const qint64 signShare = share(signLengths_, row.signsLength);
    // The trace is filled along the way and its matches are appended, so it should be new for each
    // row; a ScoreFailure leaves it partial.
    if (trace != nullptr) {
        trace->prevalence = score;
        trace->signShare = probability ? signShare : 0;
    }
    // Only the prevalence is scaled here, while the exam share later scales the whole sum. With
    // prevalence 5, shares 40 and 10, weight 3 and adjustment 2, the score is (5 x 40 + 3 + 2) x
    // 10 = 2050; by prevalence it is 10. A share of 0 is skipped so that it does not wipe out the
    // score.
    if (probability && signShare != 0) {
        score = checkedMultiply(score, signShare);
    }
    std::vector<int> scored;
    for (const SignLine& line : row.signs) {
        signs.add(line.sign);
        if (state(line.sign) == entry_state::Asserted) {
            // A weight is required only of a line that scores; an unreadable one on another line
            // does no harm.
            if (!line.weight) {
                throw ScoreFailure{QStringLiteral("Poids incorrect : ") + line.line};
            }
            const QString& name = texts_.text(line.sign);
            const qint64 adjustment = learned(row, name);
            score = checkedAdd(checkedAdd(score, *line.weight), adjustment);
            scored.push_back(line.sign);
            if (trace != nullptr) {
                trace->matches.push_back({name, name, *line.weight, adjustment});
            }
        }
    }
    // An entry the pathology does not list scores the nearest generic form it lists, once:
    // never a line the formula already scored.
    for (const Generalised& entry : generalised_) {
        if (lineOf(row, texts_, entry.entry) != nullptr) {
            continue;
        }
        for (const QString& generic : entry.generics) {
            const SignLine* line = lineOf(row, texts_, generic);
            if (line == nullptr) {
                continue;
            }
            // Two entries under the same generic form count its line once: the second finds it in
            // scored and adds nothing.
            if (std::find(scored.begin(), scored.end(), line->sign) == scored.end()) {
                if (!line->weight) {
                    throw ScoreFailure{QStringLiteral("Poids incorrect : ") + line->line};
                }
                const qint64 adjustment = learned(row, texts_.text(line->sign));
                score = checkedAdd(checkedAdd(score, *line->weight), adjustment);
                scored.push_back(line->sign);
                if (trace != nullptr) {
                    trace->matches.push_back(
                        {entry.entry, texts_.text(line->sign), *line->weight, adjustment});
                }
            }
            // Ends at the nearest listed generic even when it was already scored, so the entry
            // does not climb on to a more distant one.
            break;
        }
    }
    for (const int result : row.examResults) {
        examResults.add(result);
    }
    const qint64 examShare = share(examLengths_, row.examsLength);
    if (trace != nullptr) {
        trace->examShare = probability ? examShare : 0;
    }
    if (probability && examShare != 0) {
        score = checkedMultiply(score, examShare);
    }
    if (trace != nullptr) {
        trace->total = score;
    }
    return score;
}

} // namespace symptora
