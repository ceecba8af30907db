/*
 * Carries the measure ranges from their text file to the database in three separate steps:
 * readMeasureSources parses the file and reports lines of the wrong form, checkMeasures tests the
 * ranges against the vocabularies, and insertMeasures writes them to the Mesures table. Each range
 * holds a full copy of its measure's name, words and units, so a row can be used without any
 * other.
 */
#include "kb_measures.h"

#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "reasoning/word_matching.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace symptora::kbtool {

namespace {

// Reads an optional bound, with a comma or a point as decimal mark: "39,5" gives 39.5. An empty
// text is an open end and leaves valid alone. A failure can only clear valid, so a good upper
// bound cannot hide a bad lower one.
std::optional<double> readBound(const QString& text, bool* valid) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = QString(text).replace(u',', u'.').toDouble(&ok);
    *valid = *valid && ok;
    return value;
}

QSet<QString> namesOf(const QList<VocabularyRow>& rows) {
    QSet<QString> names;
    for (const VocabularyRow& row : rows) {
        names.insert(row.s);
    }
    return names;
}

} // namespace

QList<MeasureSource> readMeasureSources(const QString& path, QList<SourceError>& errors) {
    QFile file(path);
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        errors.append({path, 0, u"cannot read: "_s + file.errorString()});
        return {};
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    static const QRegularExpression header(u"^(M|mots|unités):\\s*(.*)$"_s);
    QList<MeasureSource> measures;
    MeasureRange current;
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (const auto m = header.match(line); m.hasMatch()) {
            const QString key = m.captured(1);
            const QString value = m.captured(2).trimmed();
            if (key == u"M") {
                // A new M: starts from nothing, so words and units do not pass from one measure to
                // the next and have to follow their M: line.
                current = MeasureRange{};
                current.measure = value;
            } else if (key == u"mots") {
                // A second mots: line replaces the first. Each expression is trimmed, its inner
                // blanks are reduced to one, and its accents are folded.
                current.expressions.clear();
                for (const QString& expression : value.split(u',', Qt::SkipEmptyParts)) {
                    current.expressions.append(foldAccents(expression.simplified()));
                }
            } else {
                current.units = foldAccents(value).split(u' ', Qt::SkipEmptyParts);
            }
            continue;
        }
        // valeur | de | à | âges | signe
        const QStringList columns = line.split(u'|');
        bool valid = columns.size() == 5 && !current.measure.isEmpty();
        // The range takes the header values read so far; a mots: or unités: line below it affects
        // later ranges only.
        MeasureRange range = current;
        // at() needs an existing index, so the columns are read only when there are five.
        if (valid) {
            range.value = columns.at(0).trimmed().toInt(&valid);
            range.from = readBound(columns.at(1).trimmed(), &valid);
            range.to = readBound(columns.at(2).trimmed(), &valid);
            range.bands = columns.at(3).trimmed();
            range.sign = columns.at(4).trimmed();
        }
        if (!valid) {
            errors.append(
                {path, number, u"expected a range \"valeur | de | à | âges | signe\" after M:"_s});
            continue;
        }
        measures.append({path, number, range});
    }
    return measures;
}

void checkMeasures(const KbSources& sources, QList<SourceError>& errors) {
    const QSet<QString> signs = namesOf(sources.signs);
    const QSet<QString> exams = namesOf(sources.exams);
    static const QRegularExpression bands(u"^[123]*$"_s);
    for (const MeasureSource& source : sources.measures) {
        const MeasureRange& range = source.range;
        const auto error = [&](const QString& message) {
            errors.append({source.file, source.line, message});
        };
        if (range.expressions.isEmpty()) {
            error(u"measure \""_s + range.measure + u"\" has no mots:"_s);
        }
        if (range.value != 1 && range.value != 2) {
            error(u"valeur must be 1 or 2 (the number after a \"/\")"_s);
        }
        // One open end is accepted, two are not. Equal bounds count as empty, so 38 to 39 passes
        // and 39 to 39 does not.
        if (!range.from && !range.to) {
            error(u"a range needs a lower or an upper bound"_s);
        } else if (range.from && range.to && !(*range.from < *range.to)) {
            error(u"empty range: de must be below à"_s);
        }
        if (!bands.match(range.bands).hasMatch()) {
            error(u"unknown age band \""_s + range.bands + u"\" (1, 2, 3)"_s);
        }
        // An empty sign is accepted; a range that names one must match a sign or an exam exactly.
        if (!range.sign.isEmpty() && !signs.contains(range.sign) && !exams.contains(range.sign)) {
            error(u"unknown sign or exam \""_s + range.sign + u"\""_s);
        }
    }
}

// Runs once per base, since the CREATE statement has no IF NOT EXISTS.
void insertMeasures(KbConnection& connection, const KbSources& sources) {
    KbQuery query(connection);
    query.setSql(u"CREATE TABLE Mesures (M TEXT, Mots TEXT, Unites TEXT, N INTEGER, De REAL, "
                 u"Jusque REAL, A TEXT, S TEXT, T TEXT)"_s);
    query.execSql();
    // A measure whose ranges point to exam entries is read by the exam search, normal
    // ranges included.
    const QSet<QString> exams = namesOf(sources.exams);
    QSet<QString> examMeasures;
    // This pass has to finish before the inserts: when a measure has one range naming an exam and
    // another with an empty sign, both rows get T = 'EC', whichever comes first.
    for (const MeasureSource& source : sources.measures) {
        if (exams.contains(source.range.sign)) {
            examMeasures.insert(source.range.measure);
        }
    }
    for (const MeasureSource& source : sources.measures) {
        const MeasureRange& range = source.range;
        query.setSql(u"INSERT INTO Mesures (M, Mots, Unites, N, De, Jusque, A, S, T) "
                     u"VALUES (:m, :mots, :unites, :n, :de, :jusque, :a, :s, :t)"_s);
        query.bindValue(u":m"_s, range.measure);
        query.bindValue(u":mots"_s, range.expressions.join(u','));
        query.bindValue(u":unites"_s, range.units.join(u' '));
        query.bindValue(u":n"_s, range.value);
        // An open end is passed as an invalid QVariant and not as 0, which would be a real bound.
        query.bindValue(u":de"_s, range.from ? QVariant(*range.from) : QVariant());
        query.bindValue(u":jusque"_s, range.to ? QVariant(*range.to) : QVariant());
        query.bindValue(u":a"_s, range.bands);
        query.bindValue(u":s"_s, range.sign);
        query.bindValue(u":t"_s, examMeasures.contains(range.measure) ? u"EC"_s : u"SC"_s);
        query.execSql();
    }
}

} // namespace symptora::kbtool
