/*
 * Checks how a typed phrase such as "fièvre 38" becomes a sign, using a small hand-built table of
 * ranges. readMeasure gets the phrase, the ranges, the name of the table wanted and the patient's
 * age band, and answers Finding with signs, Normal, or None. Normal means that a range without a
 * sign held the value; None means that no measure was read. The order of the ranges is part of the
 * test data, since it decides between measures when no unit is typed.
 */
#include "reasoning/measure_reading.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace Qt::StringLiterals;

namespace {

// value says which number of the phrase the range applies to: 1 for the first, 2 for the second,
// as in 140/90. A missing bound leaves that side open, empty bands apply to any age, and an empty
// sign marks a normal range. Every range starts in table SC.
MeasureRange range(const QString& measure, const QStringList& expressions, const QStringList& units,
                   int value, std::optional<double> from, std::optional<double> to,
                   const QString& bands, const QString& sign) {
    return {measure, expressions, units, value, from, to, bands, sign, u"SC"_s};
}

// A small table in the shape of kb/measures.txt.
QList<MeasureRange> table() {
    // Expressions are written in lower case without accents, yet the cases type "Fièvre" and
    // "température": phrases are matched with case and accents set aside.
    const QStringList temperature = {u"fievre"_s, u"t°"_s, u"temperature"_s};
    const QStringList degrees = {u"°c"_s, u"°"_s};
    const QStringList pressure = {u"pa"_s, u"ta"_s, u"pression arterielle"_s};
    const QStringList pulse = {u"pouls"_s, u"fc"_s};
    const QStringList loss = {u"perte de poids"_s, u"perdu"_s};
    // Keep the Kilos ranges ahead of the Pour cent ones. "perdu 4" has no unit and takes the first
    // measure holding 4: at least 3 kg gives Amaigrissement, whereas 4 % would be normal.
    QList<MeasureRange> ranges = {
        range(u"T"_s, temperature, degrees, 1, 35, 37.5, {}, {}),
        range(u"T"_s, temperature, degrees, 1, 37.5, 38, {}, u"Fébricule"_s),
        range(u"T"_s, temperature, degrees, 1, 38, 39, {}, u"Fièvre"_s),
        range(u"T"_s, temperature, degrees, 1, 39, 43, {}, u"Fièvre élevée"_s),
        range(u"PA"_s, pressure, {u"mmhg"_s}, 1, 180, {}, {}, u"HTA 180/110"_s),
        range(u"PA"_s, pressure, {u"mmhg"_s}, 1, 140, 180, {}, u"HTA"_s),
        range(u"PA"_s, pressure, {u"mmhg"_s}, 1, 90, 140, {}, {}),
        range(u"PA"_s, pressure, {u"mmhg"_s}, 1, 40, 90, {}, u"Hypotension"_s),
        range(u"PA"_s, pressure, {u"mmhg"_s}, 2, 110, {}, {}, u"HTA 180/110"_s),
        range(u"PA"_s, pressure, {u"mmhg"_s}, 2, 90, 110, {}, u"HTA"_s),
        range(u"PA"_s, pressure, {u"mmhg"_s}, 2, 20, 90, {}, {}),
        range(u"FC"_s, pulse, {u"bpm"_s}, 1, 160, {}, u"1"_s, u"Tachycardie"_s),
        range(u"FC"_s, pulse, {u"bpm"_s}, 1, 60, 160, u"1"_s, {}),
        range(u"FC"_s, pulse, {u"bpm"_s}, 1, 100, {}, {}, u"Tachycardie"_s),
        range(u"FC"_s, pulse, {u"bpm"_s}, 1, 60, 100, {}, {}),
        range(u"FC"_s, pulse, {u"bpm"_s}, 1, 20, 60, {}, u"Bradycardie"_s),
        range(u"Kilos"_s, loss, {u"kg"_s}, 1, 3, {}, {}, u"Amaigrissement"_s),
        range(u"Kilos"_s, loss, {u"kg"_s}, 1, 0, 3, {}, {}),
        range(u"Pour cent"_s, loss, {u"%"_s}, 1, 5, {}, {}, u"Amaigrissement"_s),
        range(u"Pour cent"_s, loss, {u"%"_s}, 1, 0, 5, {}, {}),
        range(u"CRP"_s, {u"crp"_s}, {u"mg/l"_s}, 1, 6, {}, {}, u"CRP : Élevée"_s),
    };
    // Moves the CRP range to the exam table. It works by position, so a range added to the list
    // must go before that one.
    ranges.last().table = u"EC"_s;
    return ranges;
}

TEST(MeasureReading, theValueTypedChoosesTheSignOnTheEdgesOfItsRanges) {
    using Kind = MeasureReading::Kind;
    struct Case {
        QString phrase;
        QString band;
        Kind kind;
        QStringList signs;
    };
    // In "pa 150/115", 150 falls in 140 to 180 and gives HTA, while 115 is above 110 and gives HTA
    // 180/110, which is listed first although it comes from the second number. In "PA 140/90" both
    // numbers give HTA, reported once. A pulse of 120 in band 1 matches both the infant range 60
    // to 160 and the general one from 100; the range for the band wins.
    const Case cases[] = {
        // A lower bound belongs to its range, an upper bound to the next one.
        {u"fièvre 38"_s, {}, Kind::Finding, {u"Fièvre"_s}},
        {u"fièvre 38.0"_s, {}, Kind::Finding, {u"Fièvre"_s}},
        {u"fièvre 37,9"_s, {}, Kind::Finding, {u"Fébricule"_s}},
        {u"Fièvre à 39,5 °C depuis hier"_s, {}, Kind::Finding, {u"Fièvre élevée"_s}},
        {u"T° 38.2"_s, {}, Kind::Finding, {u"Fièvre"_s}},
        {u"température : 39,8°"_s, {}, Kind::Finding, {u"Fièvre élevée"_s}},
        {u"t° 37"_s, {}, Kind::Normal, {}},
        // Either number of a pressure may carry it; the graver sign first.
        {u"PA 140/90"_s, {}, Kind::Finding, {u"HTA"_s}},
        {u"PA 139/89"_s, {}, Kind::Normal, {}},
        {u"TA 130/95 mmHg"_s, {}, Kind::Finding, {u"HTA"_s}},
        {u"pa 150/115"_s, {}, Kind::Finding, {u"HTA 180/110"_s, u"HTA"_s}},
        {u"TA 85/50"_s, {}, Kind::Finding, {u"Hypotension"_s}},
        // A pulse of 120 is normal in an infant, not in an adult nor with the band unknown.
        {u"pouls 120"_s, u"1"_s, Kind::Normal, {}},
        {u"pouls 120"_s, u"2"_s, Kind::Finding, {u"Tachycardie"_s}},
        {u"pouls 120"_s, {}, Kind::Finding, {u"Tachycardie"_s}},
        {u"FC 42/min"_s, {}, Kind::Finding, {u"Bradycardie"_s}},
        // The unit picks the measure; without one, the first measure holding the value.
        {u"perte de poids 4 %"_s, {}, Kind::Normal, {}},
        {u"perte de poids 4 kg"_s, {}, Kind::Finding, {u"Amaigrissement"_s}},
        {u"perdu 4"_s, {}, Kind::Finding, {u"Amaigrissement"_s}},
        // Not a measure: a duration, a number elsewhere, no number, a value out of every
        // range, an exam entry for the sign table.
        {u"fièvre depuis 3 jours"_s, {}, Kind::None, {}},
        {u"fièvre 3 jours"_s, {}, Kind::None, {}},
        {u"TA différente de 25 mmHg entre les 2 bras"_s, {}, Kind::None, {}},
        {u"fièvre"_s, {}, Kind::None, {}},
        {u"fièvre 2"_s, {}, Kind::None, {}},
        {u"CRP 150"_s, {}, Kind::None, {}},
    };
    const QList<MeasureRange> ranges = table();
    for (const Case& c : cases) {
        const MeasureReading reading = readMeasure(c.phrase, ranges, u"SC"_s, c.band);
        EXPECT_EQ(reading.kind, c.kind) << c.phrase.toStdString();
        // Compared for every kind, so Normal and None must also come back with an empty list.
        EXPECT_EQ(reading.signs, c.signs) << c.phrase.toStdString();
    }
    // The same measure that gave None for the sign table is found once the exam table is asked
    // for. The value 150 is above the lower bound of 6, and the range has no upper one.
    EXPECT_EQ(readMeasure(u"CRP à 150 mg/l"_s, ranges, u"EC"_s, {}).signs,
              QStringList{u"CRP : Élevée"_s});
}

} // namespace
