// The last step of the start-up: hand over to the updater when the server announces another
// version.
#pragma once

#include <QDate>
#include <QString>

namespace symptora {

class MessageBoxes;
class ProgramStarter;

struct HandOffPlace {
    QString programFolder; // where the updater's file is looked for and started from
    QString workingFolder; // where Update.tmp is written and the updater runs
};

// Decides, writes Update.tmp and starts the updater. Returns true when the updater was started
// and the program must end. A missing updater and an Update.tmp that cannot be written (a full
// disk) are reported through boxes; an updater that does not start is ignored. The program
// goes on after any failure.
// today: the date that the updater's failures are compared with.
bool handOverToUpdater(const QString& serverText, const QString& localVersion,
                       const HandOffPlace& place, const QDate& today, ProgramStarter& starter,
                       MessageBoxes& boxes);

// An update stopped while it was putting files in place (a crash, a power cut) is finished or
// undone by the updater before anything opens the knowledge base: starts it and returns true,
// the program then ends without touching any file. False when there is none, or the updater
// did not start.
bool resumeUnfinishedUpdate(const HandOffPlace& place, ProgramStarter& starter);

} // namespace symptora
