/*
 * Measures how well a knowledge base ranks typical cases: one output line a case, then the misses,
 * then the shares placed first and in the first three. The case files are all read before the base
 * is opened, and a single source error stops the run there. Status 0 means that no case missed the
 * first three, 64 a wrong command line and 1 anything else.
 */
#include "case_ranking.h"
#include "core/db_error.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_commands.h"
#include "search/data_rows.h"

#include <QFileInfo>

namespace symptora::kbtool {

namespace {

// An empty set of cases gives 0.0 instead of a division by zero; 1 of 3 gives 33.3.
QString percent(int part, qsizetype whole) {
    return QString::number(whole == 0 ? 0.0 : 100.0 * part / static_cast<double>(whole), 'f', 1);
}

QString where(const TypicalCase& c) {
    return c.file + u':' + QString::number(c.line);
}

} // namespace

int runCases(const QStringList& args, CommandStreams io) {
    if (args.size() < 2) {
        io.err << "usage: symptora-kb cases KB_FILE CASE_FILE..." << Qt::endl;
        return 64;
    }
    if (!QFileInfo::exists(args.at(0))) {
        io.err << "cannot read " << args.at(0) << Qt::endl;
        return 1;
    }
    QList<SourceError> errors;
    QList<TypicalCase> cases;
    for (const QString& path : args.mid(1)) {
        cases.append(readTypicalCases(path, errors));
    }
    for (const SourceError& e : errors) {
        io.err << e.toString() << Qt::endl;
    }
    // Tested after the loop over all the files, so one run reports the errors of every file.
    if (!errors.isEmpty()) {
        return 1;
    }

    QStringList misses;
    int first = 0;
    int topThree = 0;
    try {
        KbConnection connection(args.at(0));
        KbQuery query(connection);
        // Declared outside the loop so that the same table is handed to each search.
        DataRows rows;
        for (const TypicalCase& c : cases) {
            const CaseRanking ranking = rankTypicalCase(query, c, &rows);
            // One failed search ends the command: the lines already printed stay, but no misses or
            // totals follow, as percentages over part of the cases would mislead.
            if (ranking.failed) {
                io.err << where(c) << ": " << ranking.error << Qt::endl;
                return 1;
            }
            // Ranks count from 0 here and from 1 in the output. Rank 0 adds to both counters; rank
            // 2 adds to topThree alone and is printed as 3.
            first += ranking.rank == 0 ? 1 : 0;
            topThree += ranking.rank >= 0 && ranking.rank < 3 ? 1 : 0;
            io.out << (ranking.rank < 0 ? QStringLiteral("-") : QString::number(ranking.rank + 1))
                   << '\t' << c.expected << '\t' << where(c) << Qt::endl;
            if (ranking.rank < 0) {
                // The number of evoked diagnoses tells a formula that evokes nothing (0) from one
                // that evokes other pathologies only.
                misses.append(where(c) + QStringLiteral(": ") + c.expected +
                              QStringLiteral(" not evoked by the formula (") +
                              QString::number(ranking.rows) + QStringLiteral(" evoked)"));
            } else if (ranking.rank >= 3) {
                misses.append(where(c) + QStringLiteral(": ") + c.expected +
                              QStringLiteral(" ranked ") + QString::number(ranking.rank + 1) +
                              QStringLiteral(", after ") + ranking.first);
            }
        }
    } catch (const DbError& e) {
        io.err << e.message() << Qt::endl;
        return 1;
    }
    if (!misses.isEmpty()) {
        io.out << "misses of the first three:" << Qt::endl;
        for (const QString& miss : misses) {
            io.out << miss << Qt::endl;
        }
    }
    io.out << cases.size() << " cases, top 1: " << percent(first, cases.size())
           << " %, top 3: " << percent(topThree, cases.size()) << " %" << Qt::endl;
    return misses.isEmpty() ? 0 : 1;
}

} // namespace symptora::kbtool
