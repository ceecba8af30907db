// Choices in the entry boxes: completion of a typed beginning, where a suggested sign goes,
// the results of an examination and the labels of parallel analyses opened for an entry.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace symptora {

// The first item beginning with typed (ignoring case), or -1; -1 for an empty text.
qsizetype completionIndex(const QStringList& items, const QString& typed);

// Where a sign picked among the suggestions goes.
enum class SuggestionPlace {
    AlreadySelected, // in the formula already (ignoring case)
    HiddenItem,      // no item, but part of the items' text: added to the items and validated
    OfferedItem,     // one of the items (ignoring case): validated
    OutsideContext,  // checked against the patient, then a new sheet or a parallel analysis
};
SuggestionPlace placeOfSuggestion(const QStringList& scList, const QStringList& items,
                                  const QString& sign);

// The exam entry of an examination and one of its results.
QString examEntry(const QString& exam, const QString& result);

// The results that the entries give for exam (exam names compared exactly), sorted ignoring
// case, each once.
QStringList resultsOfExam(const QStringList& examEntries, const QString& exam);

// The label of a parallel analysis opened for an entry: "[" entry "]".
QString analysisLabel(const QString& entry);

// The label of the analysis that keeps the case on screen when the first parallel analysis
// opens: named for the first sign element other than "(", or with no sign for the first exam
// entry; nothing when neither formula has one.
std::optional<QString> firstAnalysisLabel(const QStringList& scList, const QStringList& ecList);

} // namespace symptora
