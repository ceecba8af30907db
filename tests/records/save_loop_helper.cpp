// Saves sheets, analyses, the learning file and the appearance file in an endless loop and
// prints the number of every save that returned, so that a test can kill it at any moment.
// Usage: save_loop KB_FILE FOLDER FIRST_NUMBER
#include "core/kb_connection.h"
#include "records/analysis_store.h"
#include "records/sheet_store.h"
#include "save_loop_content.h"
#include "search/learning_list.h"
#include "ui/appearance_file.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace symptora;
using namespace symptora::test;

namespace {

// Two saves go out for one number: the sheet labelled with it, then the sheet that all numbers
// share. For id 6 the content goes to two analyses (6 % 3 is 0); for id 7 it goes to the sheet
// itself.
void saveSheet(KbConnection& connection, qint64 id) {
    SheetSaving saving;
    saving.label = savedSheetLabel(id);
    saving.newSheet = true;
    if (savedInAnalyses(id)) {
        AnalysisStore analyses(connection);
        analyses.add(saving.label, analysisOfSave(1), savedState(id, 1));
        analyses.add(saving.label, analysisOfSave(2), savedState(id, 2));
        saving.currentAnalysis = analysisOfSave(2);
        saving.inAnalyses = true;
        saving.state = savedState(id, 2);
    } else {
        saving.state = savedState(id, 0);
    }
    SheetStore(connection).save(saving);

    SheetSaving rewrite;
    rewrite.label = rewrittenSheetLabel();
    rewrite.state = savedState(id, 0);
    SheetStore(connection).save(rewrite);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: save_loop KB_FILE FOLDER FIRST_NUMBER\n");
        return 64;
    }
    const QDir folder(args[2]);
    KbConnection connection(args[1]);
    connection.handle();
    std::printf("ready\n");
    std::fflush(stdout);
    // The loop has no end condition: it runs until the process is killed or a file save fails. A
    // first number that doesn't parse starts it at 0.
    for (qint64 id = args[3].toLongLong();; ++id) {
        saveSheet(connection, id);
        QString error;
        // The || stops at the first failure, so error holds the message of the file that failed.
        if (!LearningList(savedLearningLines(id))
                 .save(folder.filePath(QStringLiteral("Apprentissage.syx")), &error) ||
            !AppearanceFile(folder.filePath(QStringLiteral("Apparence.app")))
                 .Save_Appearance(savedLook(id), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // Printed only after the saves of this id have returned, so the last printed number is a
        // lower bound: a killed process may have begun the next one. Without the flush, a piped
        // stdout would keep lines in its buffer and lose them with the process.
        std::printf("%lld\n", static_cast<long long>(id));
        std::fflush(stdout);
    }
}
