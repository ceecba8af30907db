/*
 * Measures how well the search finds the expected diagnosis over a set of written cases, and
 * prints the figures. runBlind checks the arguments, reads the cases and the name table, then
 * passes the cases one by one through a single BlindHarness while it counts outcomes, kinds of
 * findings and marks. The summary comes after the last case, so a failed search or a database
 * error ends the command without it. The small functions above runBlind only turn results into
 * text.
 */
#include "blind_harness.h"
#include "core/db_error.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_commands.h"

#include <QFileInfo>
#include <map>

namespace symptora::kbtool {

namespace {

// An empty whole gives "0.0 %" instead of a division by zero, as when --only keeps no case. 1 of 3
// gives "33.3 %".
QString percent(qsizetype part, qsizetype whole) {
    return QString::number(
               whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole),
               'f', 1) +
           QStringLiteral(" %");
}

QString where(const BlindCase& c) {
    return c.file + u':' + QString::number(c.line);
}

// The "emptied the list" suffix shows up in strict mode only: in lenient mode the harness takes
// such an entry back and gives it the kind IgnoredSign or DroppedExam.
QString findingText(const TypedFinding& f) {
    switch (f.kind) {
    case TypedFinding::Kind::Unrecognised:
        return QStringLiteral("(not recognised)");
    case TypedFinding::Kind::Sign:
        return f.entry + (f.emptied ? QStringLiteral(" (it emptied the list)") : QString());
    case TypedFinding::Kind::NegatedSign:
        return QStringLiteral("not ") + f.entry +
               (f.emptied ? QStringLiteral(" (it emptied the list)") : QString());
    case TypedFinding::Kind::IgnoredSign:
        return f.entry + QStringLiteral(" (ignore: it would empty the list)");
    case TypedFinding::Kind::Exam:
        return QStringLiteral("exam ") + f.entry +
               (f.emptied ? QStringLiteral(" (it emptied the list)") : QString());
    case TypedFinding::Kind::DroppedExam:
        return QStringLiteral("exam ") + f.entry +
               QStringLiteral(" (left out: it would empty "
                              "the list)");
    case TypedFinding::Kind::Repeated:
        return f.entry + QStringLiteral(" (already entered)");
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn when a
    // new kind is not handled.
    return {};
}

QString outcomeText(const BlindCase& c, const BlindResult& r) {
    switch (r.outcome) {
    case BlindOutcome::Failed:
        return QStringLiteral("search failed: ") + r.ranking.error;
    case BlindOutcome::TopThree:
    case BlindOutcome::BelowThree:
        // Ranks count from 0, so rank 4 among 20 rows reads "rank 5 of 20", followed by the
        // leading entry unless the target itself leads.
        return QStringLiteral("rank %1 of %2").arg(r.ranking.rank + 1).arg(r.ranking.rows) +
               (r.ranking.rank == 0 ? QString() : QStringLiteral(", after ") + r.ranking.first);
    case BlindOutcome::NotInBase:
        return QStringLiteral("not in the base");
    case BlindOutcome::ExcludedByPatient:
        return QStringLiteral("excluded by sex or age band (%1 %2)").arg(c.sex, c.band);
    case BlindOutcome::ExcludedByFormula:
        return QStringLiteral("excluded by the formula, lacks: ") +
               r.excludingEntries.join(QStringLiteral(", "));
    }
    return {};
}

} // namespace

int runBlind(const QStringList& args, CommandStreams io) {
    auto usage = [&] {
        io.err << "usage: symptora-kb blind KB_FILE CASE_DIR|CASE_FILE [--strict] [--verbose] "
                  "[--only TEXT]"
               << Qt::endl;
        // Misuse returns 64, which a script can tell from the 1 returned for unreadable input or a
        // failed search.
        return 64;
    };
    bool verbose = false;
    auto mode = BlindHarness::Mode::Lenient;
    QString only;
    QStringList paths;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == u"--verbose") {
            verbose = true;
        } else if (args.at(i) == u"--strict") {
            mode = BlindHarness::Mode::Strict;
        } else if (args.at(i) == u"--only" && i + 1 < args.size()) {
            // Steps over the value so that it is not taken for a path. As the last argument,
            // "--only" has no value, falls to the next branch and gives the usage text.
            only = args.at(++i);
        } else if (args.at(i).startsWith(QStringLiteral("--"))) {
            return usage();
        } else {
            paths.append(args.at(i));
        }
    }
    if (paths.size() != 2) {
        return usage();
    }
    if (!QFileInfo::exists(paths.at(0))) {
        io.err << "cannot read " << paths.at(0) << Qt::endl;
        return 1;
    }
    QList<SourceError> errors;
    QList<BlindCase> cases = readBlindCases(paths.at(1), errors);
    // Adds to the same list as the cases, so the loop below prints both sets of errors.
    NameTable names = readNameTable(paths.at(1), errors);
    // A malformed block is the author's to mend; the others are still measured.
    for (const SourceError& e : errors) {
        io.err << e.toString() << Qt::endl;
    }
    if (!only.isEmpty()) {
        // Keeps a case when its id or its expected name contains the text. This happens before
        // anything is counted, so the total and the percentages concern the kept cases alone.
        cases.removeIf([&](const BlindCase& c) {
            return !c.id.contains(only, Qt::CaseInsensitive) &&
                   !c.expected.contains(only, Qt::CaseInsensitive);
        });
    }

    // Reading a missing key of these maps gives 0, so the summary can print outcomes and kinds
    // that never occurred.
    std::map<BlindOutcome, qsizetype> outcomes;
    std::map<TypedFinding::Kind, qsizetype> kinds;
    qsizetype findings = 0;
    qsizetype placedFirst = 0;
    qsizetype emptied = 0;
    std::map<QString, std::pair<qsizetype, qsizetype>> marked; // mark -> cases, in the first three
    qsizetype top1 = 0;
    qsizetype top10 = 0;
    qsizetype top3WithNear = 0;
    QStringList misses;
    try {
        // The order matters: the query uses the connection and the harness keeps a reference to
        // the query, so they must be destroyed in reverse.
        KbConnection connection(paths.at(0));
        KbQuery query(connection);
        BlindHarness harness(query, std::move(names), mode);
        for (const BlindCase& c : cases) {
            const BlindResult r = harness.run(c);
            // Stops the whole run: the total is the number of cases, so a case skipped here would
            // be counted as a miss.
            if (r.outcome == BlindOutcome::Failed) {
                io.err << where(c) << ": " << outcomeText(c, r) << Qt::endl;
                return 1;
            }
            ++outcomes[r.outcome];
            top1 += r.ranking.rank == 0 ? 1 : 0;
            // A negative rank means that the target is not in the list, hence the lower bound.
            top10 += r.ranking.rank >= 0 && r.ranking.rank < 10 ? 1 : 0;
            top3WithNear +=
                r.ranking.rankWithNearMisses >= 0 && r.ranking.rankWithNearMisses < 3 ? 1 : 0;
            for (const TypedFinding& f : r.findings) {
                ++kinds[f.kind];
                ++findings;
                // offered is the entry's index in the recognition's own list, before the harness
                // sorts its candidates; 0 is the first one proposed. A repeated finding keeps its
                // index and is counted here too.
                placedFirst += f.offered == 0 ? 1 : 0;
                emptied += f.emptied ? 1 : 0;
            }
            for (const QString& mark : c.marks) {
                // The reader drops duplicate marks, so a case counts once for each of its marks.
                ++marked[mark].first;
                marked[mark].second += r.outcome == BlindOutcome::TopThree ? 1 : 0;
            }
            // The "(as ...)" part appears only when the pathologies looked for differ from the
            // expected name alone.
            const QString line =
                c.id + u'\t' + c.expected +
                (r.targets.isEmpty() || r.targets == QStringList{c.expected}
                     ? QString()
                     : QStringLiteral(" (as ") + r.targets.join(QStringLiteral(" / ")) + u')') +
                u'\t' + outcomeText(c, r) + u'\t' + where(c);
            if (r.outcome != BlindOutcome::TopThree) {
                misses.append(line);
            }
            if (verbose) {
                io.out << line << Qt::endl;
                io.out << "  patient: " << c.sex << ' ' << c.band << Qt::endl;
                for (const TypedFinding& f : r.findings) {
                    io.out << "  " << f.text << "  ->  " << findingText(f) << Qt::endl;
                }
                io.out << "  formula: " << r.signs.join(u' ');
                if (!r.exams.isEmpty()) {
                    io.out << "  exams: " << r.exams.join(u' ');
                }
                io.out << Qt::endl << Qt::endl;
            }
        }
    } catch (const DbError& e) {
        io.err << e.message() << Qt::endl;
        return 1;
    }

    const qsizetype total = cases.size();
    // Cases of every outcome but the first three; a failed search has already ended the run.
    const qsizetype missed = total - outcomes[BlindOutcome::TopThree];
    // In verbose mode these lines have been printed with their cases.
    if (!verbose && !misses.isEmpty()) {
        io.out << "misses of the first three:" << Qt::endl;
        for (const QString& miss : misses) {
            io.out << miss << Qt::endl;
        }
        io.out << Qt::endl;
    }
    io.out << "blind cases: " << total << Qt::endl;
    io.out << "top 1: " << percent(top1, total) << " (" << top1
           << "), top 3: " << percent(outcomes[BlindOutcome::TopThree], total) << " ("
           << outcomes[BlindOutcome::TopThree] << "), top 10: " << percent(top10, total) << " ("
           << top10 << ")" << Qt::endl;
    io.out << "top 3 of the list then the near misses: " << percent(top3WithNear, total) << " ("
           << top3WithNear << ")" << Qt::endl;
    io.out << "misses of the first three: " << missed << Qt::endl;
    // This line and the next three add up to the misses, since each case has exactly one outcome.
    io.out << "  not in the base: " << outcomes[BlindOutcome::NotInBase] << Qt::endl;
    io.out << "  excluded by sex or age band: " << outcomes[BlindOutcome::ExcludedByPatient]
           << Qt::endl;
    io.out << "  excluded by the formula: " << outcomes[BlindOutcome::ExcludedByFormula]
           << Qt::endl;
    io.out << "  ranked below 3: " << outcomes[BlindOutcome::BelowThree] << Qt::endl;
    // The seven kinds share the number of findings as their whole, so they add up to 100 % apart
    // from rounding.
    io.out << "findings: " << findings << "; signs "
           << percent(kinds[TypedFinding::Kind::Sign], findings) << ", negated signs "
           << percent(kinds[TypedFinding::Kind::NegatedSign], findings) << ", ignored signs "
           << percent(kinds[TypedFinding::Kind::IgnoredSign], findings) << ", exams "
           << percent(kinds[TypedFinding::Kind::Exam], findings) << ", exams left out "
           << percent(kinds[TypedFinding::Kind::DroppedExam], findings) << ", repeated "
           << percent(kinds[TypedFinding::Kind::Repeated], findings) << ", not recognised "
           << percent(kinds[TypedFinding::Kind::Unrecognised], findings) << Qt::endl;
    // Where the entry taken stood among the recognition's own candidates: first is what Enter
    // takes; offered means the physician had to pick it lower in the list.
    const qsizetype never = kinds[TypedFinding::Kind::Unrecognised];
    // Of 20 findings, 15 placed first and 2 not recognised leave 3 offered lower: 75.0 %, 15.0 %
    // and 10.0 %. This needs an unrecognised finding to have an offered value other than 0, or it
    // would be subtracted twice.
    io.out << "findings placed first " << percent(placedFirst, findings) << ", offered lower "
           << percent(findings - never - placedFirst, findings) << ", never "
           << percent(never, findings) << Qt::endl;
    // Lenient mode keeps no entry that empties the list, so the count would be 0 there.
    if (mode == BlindHarness::Mode::Strict) {
        io.out << "findings that emptied the list: " << emptied << Qt::endl;
    }
    // Only marks met in a case are in the map, so the divisor is at least 1. The map's order
    // prints "atypique" before "urgence".
    for (const auto& [mark, counts] : marked) {
        io.out << mark << ": " << counts.first
               << " cases, top 3: " << percent(counts.second, counts.first) << " (" << counts.second
               << ")" << Qt::endl;
    }
    // Misses and malformed blocks do not change the exit code: 0 says that the measurement was
    // completed, not that it was good.
    return 0;
}

} // namespace symptora::kbtool
