// "report": the diagnostic report of a case written as PDF by the program's own report code.
#include "command_options.h"
#include "core/clock.h"
#include "core/kb_connection.h"
#include "core/sheet_label.h"
#include "core/version_label.h"
#include "kb_commands.h"
#include "presentation/case_session.h"
#include "presentation/message_boxes.h"
#include "search/diagnostic_search.h"
#include "windowless_case_view.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace symptora::kbtool {

namespace {

// The messages of the session printed on the error stream and acknowledged; no window opens.
class PrintedMessages final : public MessageBoxes, public WindowlessCaseView {
public:
    explicit PrintedMessages(CommandStreams io) : io_(io) {}

    // Stands in for the user. A box with an OK button is answered OK and any other gets No, so a
    // yes/no question is declined and the command does not wait for input.
    MessageButton ask(const MessageRequest& box) override {
        // The text is copied because replace changes the string in place. Line breaks become
        // blanks, so a message takes one line on the error stream.
        io_.err << QString(box.text).replace(u"\r\n"_s, u" "_s) << Qt::endl;
        return box.buttons.testFlag(MessageButton::Ok) ? MessageButton::Ok : MessageButton::No;
    }

private:
    CommandStreams io_;
};

QString sortText(SortCriterion sort) {
    // Any criterion other than Probability gets the prevalence caption.
    return sort == SortCriterion::Probability ? u"Tri par Probabilité"_s : u"Tri par Prévalence"_s;
}

} // namespace

// Returns 64 for wrong arguments, 0 when the file was written and 1 for the other failures handled
// here. A DbError is left to main.
int runReport(const QStringList& args, CommandStreams io) {
    auto usage = [&] {
        io.err << "usage: symptora-kb report FILE OUT.pdf [--sex h|f] [--age 1|2|3] "
                  "[--mode prevalence|probability] [--exam ENTRY|not]... [ELEMENT]..."
               << Qt::endl;
        return 64;
    };
    if (args.size() < 2) {
        return usage();
    }
    const QString file = args.at(0);
    const QString output = args.at(1);
    CaseOptions options;
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (!takeCaseArgument(args, i, options, io)) {
            return usage();
        }
    }
    if (!QFileInfo::exists(file)) {
        io.err << "cannot read " << file << Qt::endl;
        return 1;
    }
    // Checked before the base is opened: a report needs at least one sign or exam.
    if (options.signs.isEmpty() && options.exams.isEmpty()) {
        io.err << QStringLiteral("Veuillez valider au moins une entrée") << Qt::endl;
        return 1;
    }

    KbConnection connection(file);
    // One object plays both parts the session needs, message boxes and view, which is why it is
    // passed twice below. Connection, messages and clock are declared before the session and so
    // are destroyed after it.
    PrintedMessages messages(io);
    SystemClock clock;
    CaseSession session(CaseServices{connection, messages, messages, clock, QString(), QString()});
    session.enableSearch();
    session.setPatientContext(options.patient);
    session.setSort(options.sort);
    session.startWorkingSheet(QString::fromUtf16(kUnnamedPatient));
    // Patient, sort order, sheet and formula are all set before runSearch, so that the search
    // works on the complete case.
    session.setFormula(options.signs, options.exams);
    // Here true means stop: the command returns 1 and no report is written.
    if (session.runSearch(SearchMode::List)) {
        return 1;
    }

    ReportScreen screen;
    // If no version label can be read, an empty one takes its place and the report is still
    // written.
    screen.versionText = readVersionLabel(file).value_or(VersionLabel{}).versionText;
    screen.sortText = sortText(options.sort);
    screen.percentCaption = scoreColumnTitle(options.sort);
    screen.diagnosisCaption = session.result().diagnosisTitle;
    // The rows keep the order of the search result; only the percentage and the name are passed
    // on.
    for (const DiagnosisRow& row : session.result().rows) {
        screen.rows.push_back({row.percentage, row.name});
    }
    // writeReportFile gives true on success, which is turned round into the exit status.
    return session.writeReportFile(output, screen) ? 0 : 1;
}

} // namespace symptora::kbtool
