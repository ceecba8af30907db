/*
 * Runs the search for a case and prints how one named pathology came by its score, as
 * tab-separated lines that each start with a letter. The search fills the table and the result,
 * and explainDiagnosis then works from both together with the same request, so the three must
 * belong to one run. The status separates the outcomes: 0 explained, 1 failure or unknown name, 2
 * known but neither evoked nor a near miss, 3 incomplete formula, 64 wrong command line.
 */
#include "command_options.h"
#include "core/db_error.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_commands.h"
#include "search/data_rows.h"
#include "search/diagnosis_explanation.h"
#include "search/formula_query.h"
#include "search/learning_list.h"
#include "search/row_scorer.h"

#include <QFileInfo>

namespace symptora::kbtool {

int runExplain(const QStringList& args, CommandStreams io) {
    auto usage = [&] {
        io.err << "usage: symptora-kb explain FILE NAME [--sex h|f] [--age 1|2|3] "
                  "[--mode prevalence|probability] [--learning FILE] [--exam ENTRY|not]... "
                  "[ELEMENT]..."
               << Qt::endl;
        return 64;
    };
    if (args.size() < 2) {
        return usage();
    }
    const QString file = args.at(0);
    const QString name = args.at(1);
    CaseOptions options;
    QString learningFile;
    for (qsizetype i = 2; i < args.size(); ++i) {
        // Tested before takeCaseArgument, which refuses any "--" option it does not know.
        // "--learning" as the last argument has no value, falls through to that refusal and shows
        // the usage.
        if (args.at(i) == u"--learning" && i + 1 < args.size()) {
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
    if (!loadLearningOption(learningFile, learning, io.err)) {
        return 1;
    }
    try {
        KbConnection connection(file);
        KbQuery query(connection);
        DataRows rows;
        const Condition condition = FormuleReq(options.signs, options.exams, options.patient);
        // The fields are filled by position, so this list must follow the order in which
        // SearchRequest declares them. The request points to rows, which has to outlive both the
        // search and the explanation.
        SearchRequest request{SearchMode::List, options.sort, options.signs, options.exams,
                              options.patient,  nullptr,      &rows};
        // A null pointer, not an empty list, tells the search that no learning file was given.
        request.learning = learningFile.isEmpty() ? nullptr : &learning;
        // Without this, a pathology just outside the list could not be explained, since the
        // explanation also covers near misses.
        request.nearMisses = true;
        const SearchResult result = Requette(query, condition, request);
        // Tested before failed because an incomplete formula is the user's to finish and has its
        // own status.
        if (result.rejected) {
            io.err << QStringLiteral("Formulation incomplète") << Qt::endl;
            return 3;
        }
        if (result.failed) {
            io.err << result.error << Qt::endl;
            return 1;
        }
        // Has to come after the search, since rows is still empty until then. It separates a name
        // the base does not hold (status 1) from one that this case does not bring up (status 2).
        // The comparison is exact, letter case included.
        const bool known = std::any_of(rows.rows().begin(), rows.rows().end(),
                                       [&](const DataRow& row) { return row.name == name; });
        if (!known) {
            io.err << "no pathology named " << name << Qt::endl;
            return 1;
        }
        const std::optional<DiagnosisExplanation> explanation =
            explainDiagnosis(rows, request, result, name);
        if (!explanation) {
            io.err << name << " is neither evoked nor a near miss" << Qt::endl;
            return 2;
        }
        for (const ScoreTrace::Match& m : explanation->trace.matches) {
            io.out << "M\t" << m.entry << '\t' << m.line << '\t' << m.weight << '\t' << m.learned
                   << Qt::endl;
        }
        for (const QString& entry : explanation->unlisted) {
            io.out << "A\t" << entry << Qt::endl;
        }
        // The separate sign and exam shares are printed only when the explanation says it was
        // scored by probability.
        if (explanation->probability) {
            io.out << "S\t" << explanation->trace.signShare << Qt::endl;
            io.out << "E\t" << explanation->trace.examShare << Qt::endl;
        }
        for (const auto& [sign, weight] : explanation->toLookFor) {
            io.out << "Q\t" << sign << '\t' << weight << Qt::endl;
        }
        // Written last for every explained pathology, so its presence shows that the lines before
        // it are complete.
        io.out << "T\t" << explanation->trace.total << '\t' << explanation->percentage << Qt::endl;
    } catch (const DbError& e) {
        io.err << e.message() << Qt::endl;
        return 1;
    } catch (const ScoreFailure& e) {
        io.err << e.message << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace symptora::kbtool
