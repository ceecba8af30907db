// symptora-kb: compiles, checks and inspects the knowledge base outside the program.
#include "core/db_error.h"
#include "kb_commands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

using namespace symptora::kbtool;

// Exit statuses shown here are 64 for a missing or unknown command, 1 for a DbError that reaches
// main, and otherwise whatever the command returns.
int main(int argc, char* argv[]) {
    // The report draws text, which takes the fonts of a GUI application; no display is needed.
    const bool drawing = argc > 1 && std::strcmp(argv[1], "report") == 0;
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // This has to come before the QGuiApplication is built, because its constructor picks the
        // platform plugin. A value the user has already set is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt allows one application object, so the kind is chosen once, before any other Qt service is
    // used. It is held through its base class and lives until main returns.
    const std::unique_ptr<QCoreApplication> application =
        drawing ? std::make_unique<QGuiApplication>(argc, argv)
                : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    using Command = std::function<int(const QStringList&, CommandStreams)>;
    // The keys are the exact words typed on the command line. The usage text below is written by
    // hand, so a new command has to be added in both places.
    const std::map<QString, Command> commands = {
        {QStringLiteral("build"), runBuild},
        {QStringLiteral("lint"), runLint},
        {QStringLiteral("label"), runLabel},
        {QStringLiteral("recognize"), runRecognize},
        {QStringLiteral("query"), runQuery},
        {QStringLiteral("cases"), runCases},
        {QStringLiteral("blind"), runBlind},
        {QStringLiteral("phrases"), runPhrases},
        {QStringLiteral("explain"), runExplain},
        {QStringLiteral("list"), runList},
        {QStringLiteral("show"), runShow},
        {QStringLiteral("lookup"), runLookup},
        {QStringLiteral("interrogate"), runInterrogate},
        {QStringLiteral("report"), runReport},
        {QStringLiteral("names"), runNames},
    };
    QStringList args = app.arguments().mid(1);
    // The emptiness test comes first because takeFirst needs an element. takeFirst also removes
    // the command name: "list FILE" leaves args holding FILE alone, so each command finds its own
    // first argument at index 0.
    const auto command = args.isEmpty() ? commands.end() : commands.find(args.takeFirst());
    if (command == commands.end()) {
        err << "usage: symptora-kb interrogate FILE [--sex h|f] [--age 1|2|3] "
               "[--mode prevalence|probability] [--exam ENTRY|not]... --answers LETTERS "
               "[ELEMENT]... | "
               "build SOURCE_DIR OUTPUT_FILE | lint [--report] SOURCE_DIR | "
               "label FILE | "
               "recognize FILE [--table SC|EC] [--sex h|f] [--age 1|2|3] PHRASE | "
               "query FILE [--sex h|f] [--age 1|2|3] [--mode prevalence|probability] "
               "[--context] [--near] [--urgent] [--learning FILE] "
               "[--exam ENTRY]... [ELEMENT]... | cases FILE CASE_FILE... | "
               "explain FILE NAME [the options of query] [ELEMENT]... | "
               "blind FILE CASE_DIR [--strict] [--verbose] [--only TEXT] | "
               "phrases FILE PHRASE_FILE|PHRASE_DIR [--verbose] | list FILE | show FILE NAME | "
               "names FILE TEXT | lookup SERVICE TERM | "
               "report FILE OUT.pdf [--sex h|f] [--age 1|2|3] "
               "[--mode prevalence|probability] [--exam ENTRY|not]... [ELEMENT]..."
            << Qt::endl;
        return 64;
    }
    try {
        // runQuery and runReport have no try block of their own, so a DbError raised in them ends
        // in the handler below. runNames, runPhrases and runRecognize catch it themselves and
        // print its message without the detail.
        return command->second(args, {out, err});
    } catch (const symptora::DbError& error) {
        // A sentence for the reader, the engine's own words for whoever reports it.
        err << error.message() << Qt::endl;
        if (!error.detail().isEmpty()) {
            err << QStringLiteral("(détail : %1)").arg(error.detail()) << Qt::endl;
        }
        return 1;
    }
}
