/*
 * Runs one diagnostic search from the command line and prints its result as tab-separated lines.
 * The arguments become a CaseOptions, from which FormuleReq makes the condition and a
 * SearchRequest is filled; Requette does the search. Diagnoses come first, then near misses, then
 * the context lists, the last two only on request. The first field tells the three kinds of line
 * apart.
 */
#include "command_options.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_commands.h"
#include "search/data_rows.h"
#include "search/diagnostic_search.h"
#include "search/formula_query.h"
#include "search/learning_list.h"

#include <QFileInfo>

namespace symptora::kbtool {

int runQuery(const QStringList& args, CommandStreams io) {
    auto usage = [&] {
        io.err << "usage: symptora-kb query FILE [--sex h|f] [--age 1|2|3] "
                  "[--mode prevalence|probability] [--context] [--near] [--urgent] "
                  "[--learning FILE] "
                  "[--exam ENTRY|not]... [ELEMENT]..."
               << Qt::endl;
        return 64;
    };
    if (args.isEmpty()) {
        return usage();
    }
    const QString file = args.at(0);
    CaseOptions options;
    bool printContext = false;
    bool printNear = false;
    bool markUrgent = false;
    QString learningFile;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == u"--context") {
            printContext = true;
        } else if (arg == u"--near") {
            printNear = true;
        } else if (arg == u"--urgent") {
            markUrgent = true;
        } else if (arg == u"--learning" && i + 1 < args.size()) {
            // The index moves on to the value here, so the loop does not read the file name as an
            // element. A "--learning" with nothing after it goes to takeCaseArgument instead.
            learningFile = args.at(++i);
        } else if (!takeCaseArgument(args, i, options, io)) {
            return usage();
        }
    }
    if (!QFileInfo::exists(file)) {
        io.err << "cannot read " << file << Qt::endl;
        return 1;
    }
    LearningList learning;
    // Done before the base is opened, so a learning file that cannot be loaded ends the command
    // early. The call is made without the option too, with an empty name.
    if (!loadLearningOption(learningFile, learning, io.err)) {
        return 1;
    }
    // No try block surrounds the search: a DbError goes up to main, which prints it and returns 1.
    KbConnection connection(file);
    KbQuery query(connection);
    // Read streamed once, as the program reads it: a large base is never held whole as text.
    DataRows rows;
    const Condition condition = FormuleReq(options.signs, options.exams, options.patient);
    // The request holds the addresses of learning and rows, so both must live until Requette
    // returns. Without --learning the pointer is null, not the address of an empty list.
    SearchRequest request{SearchMode::List,
                          options.sort,
                          options.signs,
                          options.exams,
                          options.patient,
                          learningFile.isEmpty() ? nullptr : &learning,
                          &rows};
    request.nearMisses = printNear;
    const SearchResult result = Requette(query, condition, request);
    // A rejected formula has its own status, 3, so a script can tell it from a search that failed,
    // which gives 1.
    if (result.rejected) {
        // The window's words, not the database's: the formula is what is wrong.
        io.err << QStringLiteral("Formulation incomplète") << Qt::endl;
        return 3;
    }
    if (result.failed) {
        io.err << result.error << Qt::endl;
        return 1;
    }
    const auto urgentMark = [&](bool urgent) {
        // The mark is an extra last column, added only with --urgent; without that option the
        // lines keep their usual columns.
        return markUrgent && urgent ? QStringLiteral("\t!") : QString();
    };
    for (const DiagnosisRow& row : result.rows) {
        io.out << row.percentage << '\t' << row.name << urgentMark(row.urgent) << Qt::endl;
    }
    // A near miss starts with "~" and has one more column, what is missing: "~", percentage, name,
    // missing, each separated by a tab.
    for (const NearMiss& miss : result.nearMisses) {
        io.out << "~\t" << miss.percentage << '\t' << miss.name << '\t' << miss.missing
               << urgentMark(miss.urgent) << Qt::endl;
    }
    if (printContext) {
        // The tags keep the three lists apart in the output: S for context signs, X for context
        // exams, R for exam results. The array points into result, so nothing is copied.
        const std::pair<char, const QStringList*> lists[] = {{'S', &result.contextSigns},
                                                             {'X', &result.contextExams},
                                                             {'R', &result.contextExamResults}};
        for (const auto& [tag, list] : lists) {
            for (const QString& line : *list) {
                io.out << tag << '\t' << line << Qt::endl;
            }
        }
    }
    return 0;
}

} // namespace symptora::kbtool
