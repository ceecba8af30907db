// The last step of the start-up: hand over to the updater when the server announces another
// version.
#pragma once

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
bool handOverToUpdater(const QString& serverText, const QString& localVersion,
                       const HandOffPlace& place, ProgramStarter& starter, MessageBoxes& boxes);

} // namespace symptora
