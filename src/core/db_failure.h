// The French words for every way the knowledge-base file can fail, chosen from the engine's code.
#pragma once

#include "core/db_error.h"

#include <QString>

namespace symptora {

// The kind of failure behind an engine result code (primary or extended). opening: the code
// came from opening the file, where "cannot open" means the file is missing or unreadable;
// later it means that the journal beside the file could not be created (folder not writable).
DbFailure classifyDbFailure(int sqliteCode, bool opening = false);

// What the physician reads for a failure on the file at kbPath: what happened and what to do.
// A damaged file names its backup copy "<file>.bak" when one lies beside it.
QString dbFailureMessage(DbFailure kind, const QString& kbPath);

// The error to throw for an engine result code; engineText is kept as the error's detail.
DbError dbFailure(int sqliteCode, const QString& engineText, const QString& kbPath,
                  bool opening = false);

} // namespace symptora
