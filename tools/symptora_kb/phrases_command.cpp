#include "command_options.h"
#include "core/db_error.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_commands.h"
#include "reasoning/recognition_vocabulary.h"
#include "reasoning/sign_recognition.h"
#include "reasoning/typed_negation.h"

#include <QFile>
#include <QFileInfo>

namespace symptora::kbtool {

namespace {

struct TypedPhrase {
    int line = 0;
    QString phrase;
    QString sign;
    QString sex;
};

// "phrase<TAB>sign[<TAB>h|f]" lines; "#" opens a comment line.
std::optional<QList<TypedPhrase>> readPhrases(const QString& path, QTextStream& err) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        err << "cannot read " << path << Qt::endl;
        return std::nullopt;
    }
    QList<TypedPhrase> phrases;
    int number = 0;
    bool valid = true;
    while (!file.atEnd()) {
        ++number;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const QStringList fields = line.split(u'\t');
        const QString sex = fields.value(2, QStringLiteral("f")).trimmed();
        if (fields.size() < 2 || fields.size() > 3 || (sex != u"f" && sex != u"h")) {
            err << path << ':' << number << ": expected phrase<TAB>sign[<TAB>h|f]" << Qt::endl;
            valid = false;
            continue;
        }
        phrases.append({number, fields.at(0).trimmed(), fields.at(1).trimmed(), sex});
    }
    if (!valid) {
        return std::nullopt;
    }
    return phrases;
}

struct Tally {
    qsizetype listed = 0;
    qsizetype first = 0;

    void count(const QStringList& candidates, const QString& sign) {
        listed += candidates.contains(sign) ? 1 : 0;
        first += candidates.value(0) == sign ? 1 : 0;
    }
};

QString share(qsizetype part, qsizetype whole) {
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
            positional.clear();
            break;
        } else {
            positional.append(arg);
        }
    }
    if (positional.size() != 2) {
        io.err << "usage: symptora-kb phrases FILE PHRASE_FILE [--verbose]" << Qt::endl;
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
        for (const TypedPhrase& typed : *phrases) {
            // As the sign entry reads it: a leading negation is not a word of the finding.
            const QString phrase = readTypedNegation(typed.phrase).phrase;
            // A new sheet's patient: the band is not chosen yet.
            const PatientContext patient{typed.sex, QString()};
            const QStringList strict = RechercheSC(query, QStringLiteral("SC"), phrase, patient,
                                                   vocabulary, RecognitionReach::EveryWord);
            const QStringList reached = strict.isEmpty() ? RechercheSC(query, QStringLiteral("SC"),
                                                                       phrase, patient, vocabulary)
                                                         : strict;
            everyWord.count(strict, typed.sign);
            closest.count(reached, typed.sign);
            if (verbose && reached.value(0) != typed.sign) {
                io.out << typed.line << '\t' << typed.phrase << '\t' << typed.sign << "\t-> "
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
    } catch (const DbError& e) {
        io.err << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace symptora::kbtool
