// The main program's side of the updater's tests: its start-up decision against the server.
#pragma once

#include "testlib/scripted_services.h"
#include "update_fixture.h"

#include <QDate>

namespace symptora::test {

// The start-up's last step, as the main window of an installed 3.5 runs it, against the server.
bool startUpHandsOver(const InstalledProgram& program, const PublishedRelease& release,
                      RecordingStarter& starter, ScriptedDialogs& dialogs,
                      const QDate& today = QDate::currentDate());

} // namespace symptora::test
