// The names of every pathology of the knowledge base: in reading order for the Pathologies
// tab, in table order for the clinical case quiz's answer list.
#pragma once

#include <QStringList>

namespace symptora {

class KbQuery;

// Every Data.P in French reading order (accents secondary, case ignored). Throws DbError.
QStringList allPathologyNames(KbQuery& query);

// Every Data.P in the order the table returns its rows, repetitions kept. Throws DbError.
QStringList pathologyNamesInTableOrder(KbQuery& query);

} // namespace symptora
