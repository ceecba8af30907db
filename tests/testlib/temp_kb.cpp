/*
 * Makes Data.kbx in a temporary folder and opens the connection on it, either new with its schema
 * or copied from a given file.
 */
#include "testlib/temp_kb.h"

#include "core/kb_schema.h"

#include <QFile>

namespace symptora::test {

TempKb::TempKb(const QString& copyOf) : path_(dir_.filePath(QStringLiteral("Data.kbx"))) {
    if (copyOf.isEmpty()) {
        KbConnection::createFile(path_);
        connection_ = std::make_unique<KbConnection>(path_);
        createKbSchema(*connection_);
    } else {
        QFile::copy(copyOf, path_);
        // QFile::copy carries the source's permissions over, so a read-only source would give a
        // copy that cannot be written.
        QFile(path_).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        connection_ = std::make_unique<KbConnection>(path_);
    }
}

QString shippedKbPath() {
    return QStringLiteral(SYMPTORA_KB_FILE);
}

} // namespace symptora::test
