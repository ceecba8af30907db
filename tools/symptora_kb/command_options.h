// Command-line options shared by the commands that run the search or the recognition.
#pragma once

#include "kb_commands.h"
#include "search/patient_context.h"
#include "search/search_mode.h"

#include <QStringList>

namespace symptora {
class LearningList;
}

namespace symptora::kbtool {

// Reads "--sex h|f" or "--age 1|2|3" at args[i] into patient; on success moves i to the value
// and returns true.
bool takePatientOption(const QStringList& args, qsizetype& i, PatientContext& patient);

// The case a command line describes: the patient, the sort and the two formulas.
struct CaseOptions {
    PatientContext patient;
    SortCriterion sort = SortCriterion::Prevalence;
    QStringList signs;
    QStringList exams;
};

// Reads the argument at args[i] into options: "--sex", "--age", "--mode prevalence|probability",
// "--exam ENTRY|not" (moving i to the value), or a sign element added as the main window adds
// it. Returns false for any other option.
bool takeCaseArgument(const QStringList& args, qsizetype& i, CaseOptions& options,
                      CommandStreams io);

// Loads the learning file of "--learning FILE" into learning; an empty file name loads nothing.
// Says on err why a file cannot be read and returns false.
bool loadLearningOption(const QString& file, LearningList& learning, QTextStream& err);

} // namespace symptora::kbtool
