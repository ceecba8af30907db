/*
 * Passes no arguments; the result tells whether the launch succeeded, nothing later.
 */
#include "ui/detached_program_starter.h"

#include <QProcess>

namespace symptora {

bool DetachedProgramStarter::startDetached(const QString& program, const QString& workingFolder) {
    return QProcess::startDetached(program, {}, workingFolder);
}

} // namespace symptora
