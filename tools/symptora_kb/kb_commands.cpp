/*
 * Runs the build, lint and label commands, each turning its arguments into an exit code and
 * writing to the streams it is given. build and lint share readChecked, which reads the sources,
 * checks them and prints the errors; build writes its file only when there are none, while lint
 * ends with a line of counts. A wrong argument list ends each command with its usage text before
 * any file is touched.
 */
#include "kb_commands.h"

#include "core/version_label.h"
#include "kb_builder.h"
#include "kb_checks.h"
#include "kb_source.h"
#include "sign_forms_report.h"

namespace symptora::kbtool {

namespace {

constexpr int kSourceErrors = 1;
constexpr int kUsage = 64;
constexpr int kIncompatible = 2;

// Reads and checks the sources; prints every error and returns false when there is one.
bool readChecked(const QString& dir, KbSources& sources, CommandStreams io, bool complete = false) {
    QList<SourceError> errors;
    sources = readKbSources(dir, errors);
    // The checks run even after read errors, so both kinds are printed together.
    checkKbSources(sources, errors);
    if (complete) {
        checkCompleteness(sources, errors);
    }
    for (const SourceError& e : errors) {
        io.err << e.toString() << Qt::endl;
    }
    return errors.isEmpty();
}

} // namespace

int runBuild(const QStringList& args, CommandStreams io) {
    if (args.size() != 2) {
        io.err << "usage: symptora-kb build SOURCE_DIR OUTPUT_FILE" << Qt::endl;
        return kUsage;
    }
    KbSources sources;
    // The completeness rule is not applied here; lint applies it on request.
    if (!readChecked(args.at(0), sources, io)) {
        return kSourceErrors;
    }
    QString error;
    if (!buildKnowledgeBase(sources, args.at(1), &error)) {
        io.err << args.at(1) << ":0: " << error << Qt::endl;
        return kSourceErrors;
    }
    return 0;
}

int runLint(const QStringList& args, CommandStreams io) {
    QStringList rest = args;
    // removeAll takes the options out wherever they stand and counts them, leaving the folder.
    // Whatever still starts with "--" is an unknown option.
    const bool report = rest.removeAll(QStringLiteral("--report")) > 0;
    const bool complete = rest.removeAll(QStringLiteral("--complete")) > 0;
    if (rest.size() != 1 || rest.at(0).startsWith(QStringLiteral("--"))) {
        io.err << "usage: symptora-kb lint [--report] [--complete] SOURCE_DIR" << Qt::endl;
        return kUsage;
    }
    KbSources sources;
    const bool clean = readChecked(rest.at(0), sources, io, complete);
    // The report comes before the result is tested, so it is printed for sources with errors too.
    if (report) {
        // A review list: it never fails the lint.
        const QList<SourceError> lines = genericSignReport(sources);
        for (const SourceError& line : lines) {
            io.out << line.toString() << Qt::endl;
        }
        io.out << lines.size() << " generic signs without a specific form" << Qt::endl;
        const QList<SourceError> forms = specificFormsWithoutGeneric(sources);
        for (const SourceError& line : forms) {
            io.out << line.toString() << Qt::endl;
        }
        io.out << forms.size() << " specific forms without a generic" << Qt::endl;
    }
    if (!clean) {
        return kSourceErrors;
    }
    io.out << sources.pathologies.size() << " pathologies, " << sources.signs.size() << " signs, "
           << sources.exams.size() << " exam results, " << sources.cases.size()
           << " typical cases: OK" << Qt::endl;
    return 0;
}

int runLabel(const QStringList& args, CommandStreams io) {
    if (args.size() != 1) {
        io.err << "usage: symptora-kb label FILE" << Qt::endl;
        return kUsage;
    }
    QString error;
    const auto label = readVersionLabel(args.at(0), &error);
    if (!label) {
        io.err << error << Qt::endl;
        return kSourceErrors;
    }
    // Text and marker are printed before the compatibility test, so a readable but incompatible
    // label is still shown, with exit code 2.
    io.out << label->versionText << Qt::endl << QString::fromLatin1(label->marker) << Qt::endl;
    return isCompatibleMarker(label->marker) ? 0 : kIncompatible;
}

} // namespace symptora::kbtool
