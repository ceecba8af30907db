#include "command_options.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_commands.h"
#include "search/diagnostic_search.h"
#include "search/formula.h"
#include "search/formula_commands.h"
#include "search/formula_query.h"
#include "search/formula_rules.h"
#include "search/learning_list.h"

#include <QFileInfo>

namespace symptora::kbtool {

namespace {

// Adds one element as the main window would: an entry after an implied "and", an operator
// as typed, then the correction that the next search applies.
void addSignElement(QStringList& signs, const QString& element, CommandStreams io) {
    if (isSignOperator(element) && element != op::Open && element != op::Close) {
        OperatorSC(signs, element, QString(), false);
    } else {
        AddSC(signs, element, {element});
    }
    if (NormalizeSC(signs)) {
        io.err << QStringLiteral("Formulation non autorisée car risque d'erreur.") << Qt::endl;
    }
}

} // namespace

int runQuery(const QStringList& args, CommandStreams io) {
    auto usage = [&] {
        io.err << "usage: symptora-kb query FILE [--sex h|f] [--age 1|2|3] "
                  "[--mode prevalence|probability] [--context] [--learning FILE] "
                  "[--exam ENTRY|not]... [ELEMENT]..."
               << Qt::endl;
        return 64;
    };
    if (args.isEmpty()) {
        return usage();
    }
    const QString file = args.at(0);
    PatientContext patient;
    SortCriterion sort = SortCriterion::Prevalence;
    QStringList signs;
    QStringList exams;
    bool printContext = false;
    QString learningFile;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (takePatientOption(args, i, patient)) {
            continue;
        }
        if (arg == u"--mode" && (value == u"prevalence" || value == u"probability")) {
            sort = value == u"probability" ? SortCriterion::Probability : SortCriterion::Prevalence;
            ++i;
        } else if (arg == u"--exam" && !value.isEmpty()) {
            // "not" negates the exam that follows, as the exam tab's button does.
            if (value == op::Not) {
                OperatorEC(exams, value);
            } else {
                Valider_EC(exams, value);
            }
            ++i;
        } else if (arg == u"--context") {
            printContext = true;
        } else if (arg == u"--learning" && !value.isEmpty()) {
            learningFile = value;
            ++i;
        } else if (arg.startsWith(QStringLiteral("--"))) {
            return usage();
        } else {
            addSignElement(signs, arg, io);
        }
    }
    if (!QFileInfo::exists(file)) {
        io.err << "cannot read " << file << Qt::endl;
        return 1;
    }
    LearningList learning;
    if (!learningFile.isEmpty()) {
        QString error;
        if (!QFileInfo::exists(learningFile) || !learning.load(learningFile, &error)) {
            io.err << "cannot read " << learningFile
                   << (error.isEmpty() ? QString() : QStringLiteral(": ") + error) << Qt::endl;
            return 1;
        }
    }
    KbConnection connection(file);
    KbQuery query(connection);
    const Condition condition = FormuleReq(signs, exams, patient);
    const SearchResult result = Requette(query, condition,
                                         {SearchMode::List, sort, signs, exams, patient,
                                          learningFile.isEmpty() ? nullptr : &learning});
    if (result.rejected) {
        // The window's words, not the database's: the formula is what is wrong.
        io.err << QStringLiteral("Formulation incomplète") << Qt::endl;
        return 3;
    }
    if (result.failed) {
        io.err << result.error << Qt::endl;
        return 1;
    }
    for (const DiagnosisRow& row : result.rows) {
        io.out << row.percentage << '\t' << row.name << Qt::endl;
    }
    if (printContext) {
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
