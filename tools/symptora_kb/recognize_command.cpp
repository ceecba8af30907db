/*
 * Shows which entries of the SC or EC table are recognized in a typed phrase. The options set the
 * table and the patient, and the remaining words are joined into the phrase. The plain form prints
 * the names RechercheSC returns, while --verbose goes through rankedRecognition to show the scores
 * as well. Finding nothing prints nothing and returns 0.
 */
#include "command_options.h"
#include "core/db_error.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_commands.h"
#include "reasoning/recognition_vocabulary.h"
#include "reasoning/sign_recognition.h"

#include <QFileInfo>

namespace symptora::kbtool {

int runRecognize(const QStringList& args, CommandStreams io) {
    auto usage = [&] {
        io.err << "usage: symptora-kb recognize FILE [--table SC|EC] [--sex h|f] [--age 1|2|3] "
                  "[--verbose] PHRASE"
               << Qt::endl;
        return 64;
    };
    if (args.isEmpty()) {
        return usage();
    }
    const QString file = args.at(0);
    QString table = QStringLiteral("SC");
    // Without options the patient is a woman with no age band, the same starting point that
    // runPhrases uses for a phrase without a sex.
    PatientContext patient{QStringLiteral("f"), QString()};
    QStringList phrase;
    bool verbose = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Patient options are tried first; a true result means the argument has been dealt with.
        if (takePatientOption(args, i, patient)) {
            continue;
        }
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--verbose") {
            // The value is checked here as well, so "--table" followed by anything but SC or EC
            // falls through to the "--" branch and gives the usage text.
            verbose = true;
        } else if (arg == u"--table" && hasValue &&
                   (args.at(i + 1) == u"SC" || args.at(i + 1) == u"EC")) {
            table = args.at(++i);
        } else if (arg.startsWith(QStringLiteral("--"))) {
            return usage();
        } else {
            // Words may stand before, between or after the options; their order is kept.
            phrase.append(arg);
        }
    }
    if (!QFileInfo::exists(file)) {
        io.err << "cannot read " << file << Qt::endl;
        return 1;
    }
    try {
        KbConnection connection(file);
        KbQuery query(connection);
        if (!verbose) {
            for (const QString& candidate : RechercheSC(query, table, phrase.join(u' '), patient)) {
                io.out << candidate << Qt::endl;
            }
            return 0;
        }
        // "=" when the candidates hold every kept word, "~" for the closest rows.
        RecognitionVocabulary vocabulary;
        const RankedRecognition found =
            rankedRecognition(query, table, phrase.join(u' '), patient, vocabulary);
        // Each line holds the mark, the score with two decimals and the sign. The mark describes
        // the whole result, so it is the same on every line.
        for (const RankedSign& candidate : found.candidates) {
            io.out << (found.everyWord ? '=' : '~') << '\t'
                   << QString::number(candidate.score, 'f', 2) << '\t' << candidate.sign
                   << Qt::endl;
        }
    } catch (const DbError& e) {
        io.err << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace symptora::kbtool
