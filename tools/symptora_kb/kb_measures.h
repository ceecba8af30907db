// kb/measures.txt: the ranges by which a typed value ("fièvre 39,5", "PA 180/110") chooses its
// sign, compiled into the Mesures table.
#pragma once

#include "kb_source.h"

namespace symptora {
class KbConnection;
}

namespace symptora::kbtool {

// Reads path when it exists (a base may have no measures). Format errors go to errors.
QList<MeasureSource> readMeasureSources(const QString& path, QList<SourceError>& errors);

// Every range names a sign of SC or an entry of EC, bounds in order, known age bands.
void checkMeasures(const KbSources& sources, QList<SourceError>& errors);

// Creates the Mesures table and fills it, each range with the table its sign belongs to.
void insertMeasures(KbConnection& connection, const KbSources& sources);

} // namespace symptora::kbtool
