// Runs a blind case as a physician would at the keyboard: each finding typed into the
// recognition, the best candidate taken, the formula grown with "and" while it still evokes
// something (or, strictly, whatever it leaves), then the diagnoses ranked by prevalence.
#pragma once

#include "blind_cases.h"
#include "case_ranking.h"
#include "reasoning/recognition_vocabulary.h"
#include "search/data_rows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace symptora {
class KbQuery;
}

namespace symptora::kbtool {

struct TypedFinding {
    enum class Kind {
        Unrecognised, // no candidate holds enough of the finding's words
        Sign,         // joined to the sign formula with "and"
        NegatedSign,  // typed as absent: joined with "and not"
        IgnoredSign,  // it would have emptied the list: entered with "ignore"
        Exam,         // joined to the exam formula
        DroppedExam,  // it would have emptied the list: left out
        Repeated,     // the same entry as an earlier finding
    };
    QString text;
    QString entry; // the chosen candidate
    Kind kind = Kind::Unrecognised;
    int offered = -1;     // the chosen candidate's place in the recognition's own order
    bool emptied = false; // strict mode: entered although it left no diagnosis
};

enum class BlindOutcome {
    Failed, // the search failed: the ranking's error says why
    TopThree,
    NotInBase,         // no pathology of that name, nor one whose search words hold the name
    ExcludedByPatient, // the pathology's sexes or bands leave the patient out
    ExcludedByFormula, // an entry of the formula is missing from the pathology
    BelowThree,
};

struct BlindResult {
    QList<TypedFinding> findings;
    QStringList signs;   // the final sign formula
    QStringList exams;   // the final exam formula
    QStringList targets; // the pathologies looked for: the accepted names as the base names them
    CaseRanking ranking;
    BlindOutcome outcome = BlindOutcome::NotInBase;
    QStringList excludingEntries; // for ExcludedByFormula: the entries the pathology lacks
};

// What the harness needs from the knowledge base once: stop words, vocabularies, names.
class BlindHarness {
public:
    enum class Mode {
        // A finding that would empty the list goes in with "ignore" (an exam is left out), as a
        // physician seeing an empty list would do.
        Lenient,
        // Every recognised finding goes in with "and": what the formula excludes stays excluded.
        Strict,
    };

    // names: the reviewed table of accepted names; without one, an accepted name is also looked
    // for among the pathologies' search words.
    BlindHarness(KbQuery& query, NameTable names = {}, Mode mode = Mode::Lenient);

    BlindResult run(const BlindCase& blind);

    // The finding typed into the sign list, and into the exam list: the candidate sharing most
    // words with it (ties to the first listed), an exam only when it shares more than any sign.
    TypedFinding recognise(const QString& finding, const PatientContext& patient);

private:
    struct Choice {
        QString entry;
        int shared = 0; // the finding's words found in the row's name and search words
        int words = 0;  // the finding's words, stop words left out
        int offered = -1;
    };
    Choice choose(const QString& table, const QString& finding, const PatientContext& patient);
    bool evokesSomething(const QStringList& signs, const QStringList& exams,
                         const PatientContext& patient);
    bool holds(const QString& pathology, const QString& column, const QString& text);
    QStringList resolve(const QStringList& accepted) const;

    KbQuery& query_;
    NameTable names_;
    Mode mode_;
    DataRows rows_;
    RecognitionVocabulary vocabulary_;
    QString stopWords_;
    QHash<QString, QString> signWords_; // S of SC -> its name and search words, normalised
    QHash<QString, QString> examWords_;
    QHash<QString, QString> searchWords_; // P -> RP normalised
};

// The formula as the main window holds it: asserted signs joined by "and", then each sign typed
// as absent after "and not", then each ignored sign after its "ignore"; every exam after an
// "and".
QStringList signFormula(const QStringList& asserted, const QStringList& ignored,
                        const QStringList& negated = {});
QStringList examFormula(const QStringList& exams);

} // namespace symptora::kbtool
