// "Diagnostics proches" and "Pourquoi ?" over the case session: why a diagnosis of either list
// ranks where it does, the entry that left a near miss out turned into "ignore", a sign to
// look for entered as if typed, and the word that an older knowledge base is read without
// generic forms, context signs and urgencies.
#pragma once

#include "search/diagnosis_explanation.h"
#include "search/diagnostic_search.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace symptora {

class CaseSession;
class DataRows;
class MessageBoxes;

inline constexpr char16_t kOlderBaseSentence[] =
    u"Cette base de connaissances est antérieure aux signes génériques, aux signes de contexte "
    u"et aux urgences : elle est lue sans eux.";
inline constexpr char16_t kNoNearMissSelected[] =
    u"Veuillez sélectionner d'abord un diagnostic proche";
inline constexpr char16_t kUrgentTooltip[] = u"Urgence à ne pas manquer";

// One line of an explanation, as the "Pourquoi ?" tab and the report show it.
struct ExplanationLine {
    enum class Kind { Title, Heading, Detail, LookFor, Total };
    Kind kind = Kind::Detail;
    QString text;
    QString sign; // LookFor: the sign that a double-click enters

    friend bool operator==(const ExplanationLine&, const ExplanationLine&) = default;
};

// The explanation in the physician's words, line by line.
std::vector<ExplanationLine> explanationLines(const DiagnosisExplanation& explanation);

// The sign formula without the entry at element and its connective (or its parentheses when
// it stood alone in them), the entry then ignored at the end.
QStringList signFormulaIgnoring(const QStringList& scList, int element);
// The exam formula without the entry at element and the operator before it.
QStringList examFormulaWithout(const QStringList& ecList, int element);

class CaseDifferential {
public:
    CaseDifferential(CaseSession& session, const DataRows& table, MessageBoxes& messages);

    // Every search of the session ends here: its request is kept for the explanations, and
    // the first search on an older base says so, once per run.
    void searched(const SearchRequest& request, const SearchResult& result);

    // "Pourquoi ?" for a diagnosis of the main list or a near miss of the last search;
    // nothing when it is neither.
    std::optional<DiagnosisExplanation> explain(const QString& name) const;

    // "Ignorer l'entrée manquante": the entry that left nearMiss out is ignored and the case
    // searched again. Returns that entry; nothing (and a word) when nearMiss is no near miss.
    struct IgnoredEntry {
        QString entry;
        bool exam = false; // an exam entry, removed: exams have no "ignore"
    };
    std::optional<IgnoredEntry> ignoreMissingEntry(const QString& nearMiss);

    // A sign of "À rechercher" entered with "and", with the questions of a sign typed.
    void enterSignToLookFor(const QString& sign);

    // The entries of the sign formula that describe the patient's context.
    QStringList contextEntries(const QStringList& scList) const;
    // A diagnosis of the last search that must not be missed (either list).
    bool isUrgent(const QString& name) const;

private:
    CaseSession& session_;
    const DataRows& table_;
    MessageBoxes& messages_;
    std::optional<SearchRequest> request_; // the last list-mode search
    bool olderBaseTold_ = false;
};

} // namespace symptora
