// What the program's windows need from the outside world, gathered so tests can give their own.
#pragma once

#include "core/product_info.h"

#include <QString>

namespace symptora {

class Clock;
class ContentFetcher;
class DialogService;
class ProgramStarter;
class UrlOpener;

struct ShellServices {
    DialogService& dialogs;
    Clock& clock;
    UrlOpener& opener;
    ContentFetcher& fetcher;
    QString programFolder;   // the program's own folder: where the splash reads Data.kbx
    QString workingFolder;   // the files next to the program: Apparence.app, Apprentissage.syx
    QString kbPath;          // the knowledge base the connection opens
    QString documentsFolder; // the user's documents folder, parent of the working folders
    PublisherSettings publisher;
    ProgramStarter& starter; // the updater, handed over to when the server has a new version
};

} // namespace symptora
