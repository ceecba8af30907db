#include "command_options.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_commands.h"
#include "search/diagnostic_search.h"
#include "search/formula_query.h"

#include <QFileInfo>

namespace symptora::kbtool {

int runQuery(const QStringList& args, CommandStreams io) {
    auto usage = [&] {
        io.err << "usage: symptora-kb query FILE [--sex h|f] [--age 1|2|3] "
                  "[--mode prevalence|probability] [--exam ENTRY|not]... [ELEMENT]..."
               << Qt::endl;
        return 64;
    };
    if (args.isEmpty()) {
        return usage();
    }
    const QString file = args.at(0);
    CaseOptions options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (!takeCaseArgument(args, i, options, io)) {
            return usage();
        }
    }
    if (!QFileInfo::exists(file)) {
        io.err << "cannot read " << file << Qt::endl;
        return 1;
    }
    KbConnection connection(file);
    KbQuery query(connection);
    const Condition condition = FormuleReq(options.signs, options.exams, options.patient);
    const SearchResult result = Requette(
        query, condition,
        {SearchMode::List, options.sort, options.signs, options.exams, options.patient, nullptr});
    if (result.failed) {
        io.err << result.error << Qt::endl;
        return 1;
    }
    for (const DiagnosisRow& row : result.rows) {
        io.out << row.percentage << '\t' << row.name << Qt::endl;
    }
    return 0;
}

} // namespace symptora::kbtool
