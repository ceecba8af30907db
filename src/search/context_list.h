// The suggestion lists of the entry boxes: sorted ignoring case, each text once.
#pragma once

#include <QString>
#include <QStringList>

namespace symptora {

// Orders a before b for a list that the physician reads: letters first compared without
// accents or case, then ignoring case only, then exactly.
bool lessForDisplay(const QString& a, const QString& b);

// texts in French reading order, keeping of each group of texts equal ignoring case only the one
// that came first.
QStringList sortedUniqueIgnoringCase(const QStringList& texts);

// Removes from list, for each element of toRemove, the first remaining element equal to it
// ignoring case.
void removeFirstOccurrences(QStringList& list, const QStringList& toRemove);

} // namespace symptora
