// Symptora: the diagnostic aid's program, started from its own folder beside Data.kbx.
#include "core/clock.h"
#include "core/product_info.h"
#include "core/working_folders.h"
#include "ui/desktop_url_opener.h"
#include "ui/detached_program_starter.h"
#include "ui/http_content_fetcher.h"
#include "ui/main_window.h"
#include "ui/qt_dialog_service.h"
#include "ui/shell_services.h"
#include "ui/startup.h"

#include <QApplication>
#include <QDir>

using namespace Qt::StringLiterals;

// Creates the program's services as local objects, hands them together to the start-up object, and
// enters the event loop only if start-up succeeds. QApplication comes first because the widgets
// and applicationDirPath() depend on it. Locals are destroyed in reverse order, so the start-up
// object goes before the services it was given.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    symptora::QtDialogService dialogs;
    symptora::SystemClock clock;
    symptora::DesktopUrlOpener opener;
    symptora::HttpContentFetcher fetcher;
    symptora::DetachedProgramStarter starter;
    symptora::ShellServices services{dialogs,
                                     clock,
                                     opener,
                                     fetcher,
                                     QCoreApplication::applicationDirPath(),
                                     QDir::currentPath(),
                                     u"Data.kbx"_s,
                                     symptora::GetFolder(),
                                     symptora::builtPublisherSettings(),
                                     starter};
    symptora::SymptoraStartup startup(services);
    // On failure the process ends with the start-up object's exit code; mainWindow() is used only
    // once start() has returned true.
    if (!startup.start()) {
        return startup.exitCode();
    }
    startup.mainWindow()->show();
    // Without a window manager nothing would make the window active and open the sheet.
    startup.mainWindow()->activateWindow();
    return QApplication::exec();
}
