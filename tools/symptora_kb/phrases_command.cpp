/*
 * Measures how well sign recognition finds the expected sign for a set of typed phrases. The
 * phrase files are read and checked in full before the base is opened, and one bad line stops the
 * run. Each phrase then loses its leading negation and is searched with every word required, then
 * more loosely if that finds nothing. Both outcomes go into tallies, which are printed as shares
 * of all phrases and then kind by kind.
 */
#include "command_options.h"
#include "core/db_error.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_commands.h"
#include "reasoning/recognition_vocabulary.h"
#include "reasoning/sign_recognition.h"
#include "reasoning/typed_negation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <map>

using namespace Qt::StringLiterals;

namespace symptora::kbtool {

namespace {

struct TypedPhrase {
    QString file;
    int line = 0;
    QString phrase;
    QString sign;
    QString sex;
    QString kind; // mesure, abreviation, negation, faute, courant; empty when not given
};

// The reader accepts these kinds alone, and the report prints its lines in this order.
const QStringList kKinds = {u"mesure"_s, u"abreviation"_s, u"negation"_s, u"faute"_s, u"courant"_s};

// "phrase<TAB>sign[<TAB>h|f[<TAB>kind]]" lines; "#" opens a comment line.
bool readPhraseFile(const QString& path, QList<TypedPhrase>& phrases, QTextStream& err) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        err << "cannot read " << path << Qt::endl;
        return false;
    }
    int number = 0;
    // A bad line clears this flag but reading goes on, so one run reports every malformed line of
    // the file.
    bool valid = true;
    while (!file.atEnd()) {
        ++number;
        // Trimming the whole line also drops trailing tabs: a phrase and a sign followed by a tab
        // count as two fields, not three.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const QStringList fields = line.split(u'\t');
        // The default applies only when the field is absent. A sex left empty before a kind is
        // neither "f" nor "h", so that line is refused.
        const QString sex = fields.value(2, QStringLiteral("f")).trimmed();
        const QString kind = fields.value(3).trimmed();
        if (fields.size() < 2 || fields.size() > 4 || (sex != u"f" && sex != u"h") ||
            (fields.size() == 4 && !kKinds.contains(kind))) {
            err << path << ':' << number << ": expected phrase<TAB>sign[<TAB>h|f[<TAB>"
                << kKinds.join(u'|') << "]]" << Qt::endl;
            valid = false;
            continue;
        }
        phrases.append({path, number, fields.at(0).trimmed(), fields.at(1).trimmed(), sex, kind});
    }
    return valid;
}

// One file, or every *.tsv of a folder (sorted by name).
std::optional<QList<TypedPhrase>> readPhrases(const QString& path, QTextStream& err) {
    QStringList files{path};
    if (QFileInfo(path).isDir()) {
        files.clear();
        const QDir dir(path);
        for (const QString& name : dir.entryList({u"*.tsv"_s}, QDir::Files, QDir::Name)) {
            files.append(dir.filePath(name));
        }
    }
    QList<TypedPhrase> phrases;
    bool valid = true;
    for (const QString& file : files) {
        // The call stands before "&& valid" so that the files after a faulty one are still read
        // and their errors printed too.
        valid = readPhraseFile(file, phrases, err) && valid;
    }
    if (!valid) {
        return std::nullopt;
    }
    return phrases;
}

// Counts how often the expected sign is somewhere in the candidates and how often it heads them. A
// sign in first place adds to both counts.
struct Tally {
    qsizetype listed = 0;
    qsizetype first = 0;

    void count(const QStringList& candidates, const QString& sign) {
        listed += candidates.contains(sign) ? 1 : 0;
        // value(0) gives an empty string for an empty list, so no size check is needed.
        first += candidates.value(0) == sign ? 1 : 0;
    }
};

QString share(qsizetype part, qsizetype whole) {
    // A whole of zero gives 0.0 instead of a division by zero. As an example, 7 of 8 is printed as
    // "7/8 (87.5 %)".
    const double value = whole == 0 ? 0.0 : 100.0 * double(part) / double(whole);
    return QStringLiteral("%1/%2 (%3 %)").arg(part).arg(whole).arg(value, 0, 'f', 1);
}

} // namespace

int runPhrases(const QStringList& args, CommandStreams io) {
    QStringList positional;
    bool verbose = false;
    for (const QString& arg : args) {
        if (arg == u"--verbose") {
            verbose = true;
        } else if (arg.startsWith(QStringLiteral("--"))) {
            // Emptying the list makes the size test below fail, so an unknown option leads to the
            // usage text even when both paths were given before it.
            positional.clear();
            break;
        } else {
            positional.append(arg);
        }
    }
    if (positional.size() != 2) {
        io.err << "usage: symptora-kb phrases FILE PHRASE_FILE|PHRASE_DIR [--verbose]" << Qt::endl;
        return 64;
    }
    if (!QFileInfo::exists(positional.at(0))) {
        io.err << "cannot read " << positional.at(0) << Qt::endl;
        return 1;
    }
    const std::optional<QList<TypedPhrase>> phrases = readPhrases(positional.at(1), io.err);
    if (!phrases) {
        return 1;
    }
    try {
        KbConnection connection(positional.at(0));
        KbQuery query(connection);
        RecognitionVocabulary vocabulary;
        Tally everyWord;
        Tally closest;
        std::map<QString, Tally> byKind; // the closest rows' figures, kind by kind
        std::map<QString, qsizetype> kindCount;
        qsizetype negationsRead = 0;
        QStringList unknownSigns;
        // The names are copied into a set before the loop because the same query object is then
        // passed to RechercheSC for each phrase.
        query.setSql(u"select S from SC"_s);
        query.open();
        QSet<QString> signs;
        for (query.first(); !query.eof(); query.next()) {
            signs.insert(query.fieldText(u"S"_s));
        }
        for (const TypedPhrase& typed : *phrases) {
            // As the sign entry reads it: a leading negation is not a word of the finding.
            const auto negation = readTypedNegation(typed.phrase);
            const QString phrase = negation.phrase;
            if (!signs.contains(typed.sign)) {
                // The phrase is noted but still searched and counted, so a sign missing from SC
                // lowers the shares.
                unknownSigns.append(typed.file + u':' + QString::number(typed.line) + u'\t' +
                                    typed.sign);
            }
            // A new sheet's patient: the band is not chosen yet.
            const PatientContext patient{typed.sex, QString()};
            const QStringList strict = RechercheSC(query, QStringLiteral("SC"), phrase, patient,
                                                   vocabulary, RecognitionReach::EveryWord);
            // The looser search runs only when the strict one found nothing, so its figures
            // include the strict hits. If 60 of 100 phrases are listed by the strict search and 25
            // more by the looser one, the report shows 60/100 and 85/100.
            const QStringList reached = strict.isEmpty() ? RechercheSC(query, QStringLiteral("SC"),
                                                                       phrase, patient, vocabulary)
                                                         : strict;
            everyWord.count(strict, typed.sign);
            closest.count(reached, typed.sign);
            // Phrases without a kind enter the totals only, so the counts by kind may add up to
            // less than the total.
            if (!typed.kind.isEmpty()) {
                byKind[typed.kind].count(reached, typed.sign);
                ++kindCount[typed.kind];
            }
            // Counts the phrases marked as negations in which readTypedNegation did find one. This
            // is independent of whether the sign itself was recognized.
            negationsRead += typed.kind == u"negation" && negation.absent ? 1 : 0;
            // The test is on first place, so a sign that is listed lower down is printed as well.
            // The line shows the phrase as typed, negation included, with at most five candidates.
            if (verbose && reached.value(0) != typed.sign) {
                io.out << QFileInfo(typed.file).fileName() << ':' << typed.line << '\t'
                       << typed.phrase << '\t' << typed.sign << "\t-> "
                       << (reached.isEmpty() ? QStringLiteral("(nothing)")
                                             : reached.mid(0, 5).join(QStringLiteral(" | ")))
                       << Qt::endl;
            }
        }
        const auto total = phrases->size();
        io.out << "phrases: " << total << Qt::endl
               << "every word:   in the list " << share(everyWord.listed, total) << ", first "
               << share(everyWord.first, total) << Qt::endl
               << "closest rows: in the list " << share(closest.listed, total) << ", first "
               << share(closest.first, total) << Qt::endl;
        for (const QString& kind : kKinds) {
            // A kind with no phrases is left out instead of being shown as 0/0.
            if (kindCount[kind] == 0) {
                continue;
            }
            io.out << kind << ": in the list " << share(byKind[kind].listed, kindCount[kind])
                   << ", first " << share(byKind[kind].first, kindCount[kind]);
            if (kind == u"negation") {
                io.out << ", negation read " << share(negationsRead, kindCount[kind]);
            }
            io.out << Qt::endl;
        }
        // An expected sign the base does not know can be neither offered nor first.
        if (!unknownSigns.isEmpty()) {
            // The count is printed without --verbose too, since it helps explain low shares. It
            // does not change the exit status.
            io.out << "expected signs not in the vocabulary: " << unknownSigns.size() << Qt::endl;
            if (verbose) {
                for (const QString& unknown : std::as_const(unknownSigns)) {
                    io.out << "  " << unknown << Qt::endl;
                }
            }
        }
    } catch (const DbError& e) {
        io.err << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace symptora::kbtool
