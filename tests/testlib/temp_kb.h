// A knowledge-base file of the test's own in a temporary folder, removed with the object.
#pragma once

#include "core/kb_connection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace symptora::test {

class TempKb {
public:
    // An empty file with every table; or, with copyOf, a copy of that file.
    explicit TempKb(const QString& copyOf = QString());

    const QString& path() const { return path_; }
    KbConnection& connection() { return *connection_; }
    const QTemporaryDir& dir() const { return dir_; }

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<KbConnection> connection_;
};

// The knowledge base compiled from kb/ by the build.
QString shippedKbPath();

} // namespace symptora::test
