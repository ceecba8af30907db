// The score of one pathology for a formula: its prevalence, the weights of the lines the
// formula asserts (or, for an entry it does not list, of the nearest generic form it lists),
// the learned adjustments, and in probability mode the sign and exam shares.
#pragma once

#include "search/data_rows.h"
#include "search/diagnostic_search.h"

#include <QString>
#include <vector>

namespace symptora {

// A computation that cannot go on: the search ends as if the statement had been rejected.
struct ScoreFailure {
    QString message;
};

// Checked arithmetic: a division by zero or an overflow is a ScoreFailure.
qint64 checkedAdd(qint64 a, qint64 b);
qint64 checkedMultiply(qint64 a, qint64 b);
qint64 checkedDivide(qint64 a, qint64 b);

// How a score was made, part by part.
struct ScoreTrace {
    struct Match {
        QString entry; // the formula's entry
        QString line;  // the sign of the line it matched: the entry itself or a generic form
        qint64 weight = 0;
        qint64 learned = 0;
    };
    qint64 prevalence = 0;
    qint64 signShare = 0; // counted in probability mode only when not 0
    qint64 examShare = 0;
    std::vector<Match> matches;
    qint64 total = 0;
};

class RowScorer {
public:
    RowScorer(const SearchRequest& request, const InternedTexts& texts,
              const SignHierarchy* hierarchy);

    // The score of row; the signs and exam entries it lists are collected as they are met.
    // Throws ScoreFailure.
    qint64 score(const DataRow& row, InternedTexts::Collector& signs,
                 InternedTexts::Collector& examResults, ScoreTrace* trace = nullptr);

private:
    static constexpr int kUnknown = -1;
    int state(int sign);
    qint64 learned(const DataRow& row, const QString& sign) const;

    const SearchRequest& request_;
    const InternedTexts& texts_;
    const std::vector<qint64> signLengths_;
    const std::vector<qint64> examLengths_;
    std::vector<int> stateOfText_;
    // Asserted entries with generic forms, and those forms nearest first.
    struct Generalised {
        QString entry;
        QStringList generics;
    };
    std::vector<Generalised> generalised_;
};

} // namespace symptora
