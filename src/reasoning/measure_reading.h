// Numbers typed with their measure ("fièvre 39,5", "PA 180/110", "SpO2 90 %") read against the
// knowledge base's table of ranges, so that the value chooses the sign.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace symptora {

class KbQuery;

// One range of a measure. A measure is read after one of its expressions (words in a row:
// "t°", "perte de poids"); its first number is value 1, the number after a "/" value 2
// ("180/110"). A range holds from its lower bound (included) to its upper bound (excluded),
// either missing for no bound. Ranges with bands apply to those age bands only and replace,
// for them, the ranges without bands of the same measure and value; an empty sign is a normal
// range.
struct MeasureRange {
    QString measure;         // its name, grouping the ranges
    QStringList expressions; // folded ("t°", "perte de poids")
    QStringList units;       // folded ("°c", "kg", "%"); empty when the measure has none
    int value = 1;
    std::optional<double> from;
    std::optional<double> to;
    QString bands; // age band codes, empty for every band
    QString sign;  // the entry the range points to, empty when normal
    QString table; // "SC" or "EC": where the sign is
};

struct MeasureReading {
    enum class Kind {
        None,    // no measure with a value in the phrase, or a value no range holds
        Normal,  // every value typed lies in a normal range
        Finding, // signs
    };
    Kind kind = Kind::None;
    QStringList signs;
};

// The measure typed in phrase for a patient of band ("" when unspecified: the ranges without
// bands apply), among ranges whose table is table. A number counts when it follows one of the
// measure's expressions directly or after "à", "a", "de", ":", "=" or "est", and is not
// followed by a duration ("depuis 3 jours"); a unit typed after it ("°C", "kg", "%") must be one
// of the measure's units, a missing one is accepted. When several measures share an expression
// the first, in table order, with a range holding the value is read.
MeasureReading readMeasure(const QString& phrase, const QList<MeasureRange>& ranges,
                           const QString& table, const QString& band);

// The ranges of the Mesures table in table order; none when the base has no such table.
QList<MeasureRange> readMeasureRanges(KbQuery& query);

} // namespace symptora
