// The knowledge-base file looked over before the program starts on it.
#pragma once

#include "core/db_error.h"

#include <QString>
#include <optional>

namespace symptora {

struct KbFileCheck {
    // Set when the program cannot start on the file (missing, damaged, unreadable, locked).
    std::optional<DbFailure> failure;
    // The file or its folder cannot be written: the search works, saving does not.
    bool readOnly = false;
    // What the physician reads about either; empty when all is well.
    QString message;
};

// Opens the file at path as the program does and reads every page of it, writing nothing
// (except rolling back a save that a crash interrupted, as any opening does).
KbFileCheck checkKbFile(const QString& path);

} // namespace symptora
