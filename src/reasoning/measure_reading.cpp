/*
 * Reads a number typed after a measure's name and turns it into the signs of the ranges that hold
 * it. The phrase is cut into words, numbers and slashes; each measure's expressions are searched
 * in these tokens, and the number found is compared with the ranges for the patient's age band.
 * Table order matters throughout: it decides which measure is tried first, which row supplies a
 * measure's expressions and units, and which sign comes first. Loading the ranges from the
 * knowledge base keeps that order.
 */
#include "reasoning/measure_reading.h"

#include "core/kb_query.h"
#include "reasoning/word_matching.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// The number field has a meaning only for Number; text keeps the folded characters, so "39,5" goes
// with 39.5.
struct Token {
    enum class Kind { Word, Number, Slash };
    Kind kind = Kind::Word;
    QString text;
    double number = 0;
};

// The degree sign counts as a letter, so "t°" and "°c" each stay one word.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'°';
}

// Characters that fit no token, such as blanks and hyphens, only separate. A digit starts a number
// only at the beginning of a token: "spo2" stays one word, while "3j" gives the number 3 and the
// word "j".
QList<Token> tokens(const QString& folded) {
    QList<Token> found;
    qsizetype i = 0;
    const qsizetype n = folded.size();
    while (i < n) {
        const QChar c = folded.at(i);
        if (c.isDigit()) {
            qsizetype end = i;
            while (end < n && folded.at(end).isDigit()) {
                ++end;
            }
            // A decimal comma or point only between digits: "39,5", "38.2", never "39, puis".
            if (end + 1 < n && (folded.at(end) == u',' || folded.at(end) == u'.') &&
                folded.at(end + 1).isDigit()) {
                ++end;
                while (end < n && folded.at(end).isDigit()) {
                    ++end;
                }
            }
            QString text = folded.mid(i, end - i);
            const double number = QString(text).replace(u',', u'.').toDouble();
            found.append({Token::Kind::Number, std::move(text), number});
            i = end;
        } else if (c == u'%' || c == u':' || c == u'=') {
            // These signs become words of their own, so that "%" can serve as a unit and ":" or
            // "=" as a link word.
            found.append({Token::Kind::Word, QString(c), 0});
            ++i;
        } else if (c == u'/') {
            found.append({Token::Kind::Slash, QString(c), 0});
            ++i;
        } else if (isWordChar(c)) {
            qsizetype end = i;
            while (end < n && isWordChar(folded.at(end))) {
                ++end;
            }
            found.append({Token::Kind::Word, folded.mid(i, end - i), 0});
            i = end;
        } else {
            ++i;
        }
    }
    return found;
}

// The first word of a unit as typed ("g/l" -> "g"): what a unit token is compared with.
QString unitKey(const QString& unit) {
    const QList<Token> parts = tokens(foldAccents(unit));
    return parts.isEmpty() ? QString() : parts.first().text;
}

bool isLinkWord(const QString& word) {
    static const QSet<QString> links = {u"a"_s, u"de"_s, u":"_s, u"="_s, u"est"_s};
    return links.contains(word);
}

bool isDuration(const QString& word) {
    static const QSet<QString> durations = {
        u"j"_s,     u"jour"_s,   u"jours"_s, u"sem"_s,   u"semaine"_s, u"semaines"_s,
        u"mois"_s,  u"an"_s,     u"ans"_s,   u"annee"_s, u"annees"_s,  u"h"_s,
        u"heure"_s, u"heures"_s, u"fois"_s,  u"nuit"_s,  u"nuits"_s,   u"sa"_s};
    return durations.contains(word);
}

bool isWord(const QList<Token>& all, qsizetype i) {
    return i < all.size() && all.at(i).kind == Token::Kind::Word;
}

// The values typed after an expression: one or two numbers, and the word after them.
struct TypedValue {
    QList<double> values;
    QString unit; // the token after the last number, when a word
};

// Tries each place where the expression stands, since an early one may have no usable number: in
// "fievre depuis 3 jours, fievre 39" the first fails at "depuis" and the second gives 39.
std::optional<TypedValue> valueAfter(const QList<Token>& all, const QStringList& expression) {
    const qsizetype length = expression.size();
    for (qsizetype start = 0; start + length <= all.size(); ++start) {
        bool same = true;
        for (qsizetype k = 0; k < length && same; ++k) {
            same = isWord(all, start + k) && all.at(start + k).text == expression.at(k);
        }
        if (!same) {
            continue;
        }
        qsizetype i = start + length;
        while (isWord(all, i) && isLinkWord(all.at(i).text)) {
            ++i;
        }
        if (i >= all.size() || all.at(i).kind != Token::Kind::Number) {
            continue;
        }
        TypedValue typed{{all.at(i).number}, {}};
        // For "180/110 mmhg" the index moves on to 110, so that the unit is looked for after the
        // second number.
        if (i + 2 < all.size() && all.at(i + 1).kind == Token::Kind::Slash &&
            all.at(i + 2).kind == Token::Kind::Number) {
            typed.values.append(all.at(i + 2).number);
            i += 2;
        }
        if (isWord(all, i + 1)) {
            typed.unit = all.at(i + 1).text;
        }
        if (isDuration(typed.unit)) {
            continue;
        }
        return typed;
    }
    return std::nullopt;
}

// With bounds 38 and 39, 38 is held and 39 is not, so neighbouring ranges that share a bound do
// not overlap.
bool holds(const MeasureRange& range, double value) {
    return (!range.from || value >= *range.from) && (!range.to || value < *range.to);
}

// The ranges of one value of a measure that apply to the band.
QList<const MeasureRange*> rangesFor(const QList<const MeasureRange*>& measure, int value,
                                     const QString& band) {
    QList<const MeasureRange*> general;
    QList<const MeasureRange*> ofBand;
    for (const MeasureRange* range : measure) {
        if (range->value != value) {
            continue;
        }
        if (range->bands.isEmpty()) {
            general.append(range);
        } else if (!band.isEmpty() && range->bands.contains(band)) {
            ofBand.append(range);
        }
    }
    // One range for the band is enough to set aside all the general ones, even where it does not
    // hold the value typed.
    return ofBand.isEmpty() ? general : ofBand;
}

} // namespace

MeasureReading readMeasure(const QString& phrase, const QList<MeasureRange>& ranges,
                           const QString& table, const QString& band) {
    // The measures in table order, each with its ranges.
    QStringList names;
    // The pointers refer to elements of ranges, which must stay unchanged while they are in use.
    QHash<QString, QList<const MeasureRange*>> byName;
    QSet<QString> anyUnit;
    for (const MeasureRange& range : ranges) {
        if (range.table != table) {
            continue;
        }
        if (!byName.contains(range.measure)) {
            names.append(range.measure);
        }
        byName[range.measure].append(&range);
        for (const QString& unit : range.units) {
            anyUnit.insert(unitKey(unit));
        }
    }
    const QList<Token> all = tokens(foldAccents(phrase));
    for (const QString& name : std::as_const(names)) {
        const QList<const MeasureRange*>& measure = byName.value(name);
        const MeasureRange& first = *measure.first();
        // Expressions are taken from the measure's first range alone, and so are the units it
        // accepts; the units of later ranges only enter anyUnit.
        for (const QString& expression : first.expressions) {
            const std::optional<TypedValue> typed =
                valueAfter(all, expression.split(u' ', Qt::SkipEmptyParts));
            if (!typed) {
                continue;
            }
            // Only a word known as a unit in this table can refuse the measure. In "fièvre 39
            // depuis hier" the word "depuis" is no such unit, so 39 is accepted as if no unit were
            // typed.
            if (anyUnit.contains(typed->unit) &&
                std::none_of(first.units.cbegin(), first.units.cend(),
                             [&](const QString& unit) { return unitKey(unit) == typed->unit; })) {
                break; // a unit of another measure: "perte de poids 5 %" is not in kg
            }
            MeasureReading reading;
            bool held = false;
            // The first number is tested against the ranges of value 1, the second against those
            // of value 2. One held number is enough for a reading.
            for (qsizetype v = 0; v < typed->values.size(); ++v) {
                for (const MeasureRange* range :
                     rangesFor(measure, static_cast<int>(v + 1), band)) {
                    if (!holds(*range, typed->values.at(v))) {
                        continue;
                    }
                    held = true;
                    if (!range->sign.isEmpty() && !reading.signs.contains(range->sign)) {
                        reading.signs.append(range->sign);
                    }
                }
            }
            // The most telling sign first: the measure lists its ranges from the gravest.
            const auto firstRange = [&](const QString& sign) {
                return std::find_if(measure.cbegin(), measure.cend(),
                                    [&](const MeasureRange* r) { return r->sign == sign; }) -
                       measure.cbegin();
            };
            // Signs were gathered number by number. If the first number gives the sign of row 3
            // and the second that of row 1, the sort puts the latter first.
            std::stable_sort(
                reading.signs.begin(), reading.signs.end(),
                [&](const QString& x, const QString& y) { return firstRange(x) < firstRange(y); });
            if (held) {
                reading.kind = reading.signs.isEmpty() ? MeasureReading::Kind::Normal
                                                       : MeasureReading::Kind::Finding;
                return reading;
            }
            break; // no range of this measure holds the value: perhaps another measure's
        }
    }
    return {};
}

QList<MeasureRange> readMeasureRanges(KbQuery& query) {
    query.setSql(QStringLiteral(
        "select count(*) as n from sqlite_master where type = 'table' and name = 'Mesures'"));
    query.open();
    // A base without the table yields no ranges; the select below would fail on it.
    if (query.eof() || query.fieldText(QStringLiteral("n")).toInt() == 0) {
        return {};
    }
    query.setSql(QStringLiteral("select M, Mots, Unites, N, De, Jusque, A, S, T from Mesures "
                                "order by rowid"));
    QList<MeasureRange> ranges;
    query.stream([&](const KbRow& row) {
        const auto bound = [&](int column) -> std::optional<double> {
            const QVariant value = row.value(column);
            return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
        };
        ranges.append({row.text(0), row.text(1).split(u',', Qt::SkipEmptyParts),
                       row.text(2).split(u' ', Qt::SkipEmptyParts), row.value(3).toInt(), bound(4),
                       bound(5), row.text(6), row.text(7), row.text(8)});
    });
    for (MeasureRange& range : ranges) {
        for (QString& expression : range.expressions) {
            expression = expression.trimmed();
        }
    }
    return ranges;
}

} // namespace symptora
