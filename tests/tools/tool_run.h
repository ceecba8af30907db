// Runs a symptora-kb command in the test's own process and keeps what it printed.
#pragma once

#include "kb_commands.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace symptora::kbtool::test {

struct ToolRun {
    int exitCode = 0;
    QString out;
    QString err;
};

inline ToolRun run(int (*command)(const QStringList&, CommandStreams), const QStringList& args) {
    ToolRun result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.exitCode = command(args, {out, err});
    return result;
}

} // namespace symptora::kbtool::test
