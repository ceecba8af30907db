// The names of every pathology of the knowledge base, for the Pathologies tab.
#pragma once

#include <QStringList>

namespace symptora {

class KbQuery;

// Every Data.P in French reading order (accents secondary, case ignored). Throws DbError.
QStringList allPathologyNames(KbQuery& query);

} // namespace symptora
