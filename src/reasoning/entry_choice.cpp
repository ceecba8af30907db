/*
 * Settles small choices about typed or picked entries by comparing strings in the lists it is
 * given; nothing here keeps state or changes a list. Case is ignored when completing a text or
 * looking for a whole sign, but counts in the search inside the items' text and in exam names.
 */
#include "reasoning/entry_choice.h"

#include "search/context_list.h"
#include "search/formula.h"
#include "search/kb_lines.h"

namespace symptora {

qsizetype completionIndex(const QStringList& items, const QString& typed) {
    if (typed.isEmpty()) {
        return -1;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).startsWith(typed, Qt::CaseInsensitive)) {
            return i;
        }
    }
    return -1;
}

SuggestionPlace placeOfSuggestion(const QStringList& scList, const QStringList& items,
                                  const QString& sign) {
    if (containsIgnoringCase(scList, sign)) {
        return SuggestionPlace::AlreadySelected;
    }
    if (containsIgnoringCase(items, sign)) {
        return SuggestionPlace::OfferedItem;
    }
    // Case counts here: with the item "toux sèche", the sign "toux" is hidden, while "Toux" falls
    // through to OutsideContext. The line break keeps a sign from matching across the end of one
    // item and the start of the next.
    if (items.join(QStringLiteral("\r\n")).contains(sign)) {
        return SuggestionPlace::HiddenItem;
    }
    return SuggestionPlace::OutsideContext;
}

QString examEntry(const QString& exam, const QString& result) {
    return exam + QStringLiteral(" : ") + result;
}

QStringList resultsOfExam(const QStringList& examEntries, const QString& exam) {
    QStringList results;
    if (exam.isEmpty()) {
        return results;
    }
    for (const QString& entry : examEntries) {
        if (entry.contains(u':') && GetEC(entry) == exam) {
            results.append(GetECResult(entry));
        }
    }
    return sortedUniqueIgnoringCase(results);
}

QString analysisLabel(const QString& entry) {
    return u'[' + entry + u']';
}

std::optional<QString> firstAnalysisLabel(const QStringList& scList, const QStringList& ecList) {
    for (const QString& element : scList) {
        if (element != op::Open) {
            return analysisLabel(element);
        }
    }
    // A sign formula holding only "(" gives no label, even when there are exam entries.
    if (!scList.isEmpty()) {
        return std::nullopt;
    }
    for (const QString& element : ecList) {
        if (!isExamOperator(element)) {
            return analysisLabel(element);
        }
    }
    return std::nullopt;
}

} // namespace symptora
