#include "ui/startup.h"

#include "core/content_fetcher.h"
#include "core/kb_file_check.h"
#include "core/messages.h"
#include "core/product_info.h"
#include "core/version_label.h"
#include "core/whole_file.h"
#include "core/working_folders.h"
#include "presentation/update_handoff.h"
#include "records/pathology_notes.h"
#include "search/learning_list.h"
#include "ui/appearance_styles.h"
#include "ui/dialog_service.h"
#include "ui/main_window.h"
#include "ui/patient_sheet_dialog.h"
#include "ui/shell_services.h"
#include "ui/splash_window.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace symptora {

std::optional<StartupCheck> checkKnowledgeBaseAtStart(const QString& kbPath) {
    const KbFileCheck check = checkKbFile(kbPath);
    if (check.failure) {
        return StartupCheck{errorBox(check.message), false};
    }
    if (check.readOnly) {
        return StartupCheck{warningBox(check.message), true};
    }
    return std::nullopt;
}

SymptoraStartup::SymptoraStartup(ShellServices& services)
    : services_(services),
      appearance_(QDir(services.workingFolder).filePath(QString::fromUtf16(kAppearanceFileName))),
      styles_(std::make_unique<AppearanceStyles>()) {}

SymptoraStartup::~SymptoraStartup() = default;

bool SymptoraStartup::start() {
    // Two programs on one file would overwrite each other's sheets: the second one ends
    // before it touches any file.
    instanceLock_ = lockKnowledgeBase(services_.kbPath);
    if (instanceLock_.heldElsewhere) {
        services_.dialogs.showMessage(nullptr, informationBox(instanceLock_.heldByUpdater
                                                                  ? updateInProgressMessage()
                                                                  : alreadyRunningMessage()));
        exitCode_ = 1;
        return false;
    }
    // An update stopped half-way is finished or undone before the knowledge base is opened.
    if (resumeUnfinishedUpdate({services_.programFolder, services_.workingFolder},
                               services_.starter)) {
        instanceLock_ = {};
        return false;
    }

    // The publisher's information file is asked for at once and read when the presentation
    // needs it: the windows are built meanwhile, and a server that does not answer holds the
    // start no longer than the bound.
    services_.fetcher.prefetch(informationFileUrl(services_.publisher.host),
                               kInformationBoundAtStart);

    // The file is read through before any window exists and before anything is written: a
    // damaged, missing or incompatible file ends the start with a sentence saying what to do,
    // never halfway through the windows, and leaves the folder as it was. The version label
    // is the one the splash shows, read from the program's own folder.
    const std::optional<StartupCheck> check = checkKnowledgeBaseAtStart(services_.kbPath);
    if (check && !check->goesOn) {
        return refuse(check->box);
    }
    QString error;
    const auto label =
        readVersionLabel(QDir(services_.programFolder).filePath(u"Data.kbx"_s), &error);
    if (!label) {
        return refuse(errorBox(error));
    }
    if (!isCompatibleMarker(label->marker)) {
        return refuse(errorBox(incompatibleKbMessage()));
    }
    removeInterruptedSavesAtStart();

    // 1. The look comes first, so that every window is drawn with it.
    applyAppearance();
    if (check) {
        services_.dialogs.showMessage(nullptr, check->box);
    }

    // 2. Dates with "/", numbers with ",".
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    // 3. The splash, with the version label read above.
    auto splash = std::make_unique<TForm6>(label->versionText);
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    // 4. The windows, main window first.
    QCoreApplication::setApplicationName(QString::fromUtf16(kProductName));
    mainWindow_ = std::make_unique<TForm1>(services_, appearance_, *styles_, *label);
    const TForm1::Outcome outcome = mainWindow_->FormCreate();
    mainWindow_->setPatientSheetDialog(new TForm4(mainWindow_.get()));

    // 5. The splash goes; the event loop follows unless the creation ended the program.
    splash.reset();
    if (outcome != TForm1::Outcome::Run) {
        instanceLock_ = {};
    }
    return outcome == TForm1::Outcome::Run;
}

bool SymptoraStartup::refuse(const MessageRequest& box) {
    services_.dialogs.showMessage(nullptr, box);
    exitCode_ = 1;
    instanceLock_ = {};
    return false;
}

void SymptoraStartup::removeInterruptedSavesAtStart() const {
    // This program holds its folder's lock, so a temporary beside its files is what a crash
    // left. The notes folder may be another installation's too, but a save's temporary there
    // lives for an instant only (it is unnamed until just before the rename on Linux).
    const QStringList besideTheProgram{QString::fromUtf16(kAppearanceFileName),
                                       QString::fromUtf16(kLearningFileName)};
    removeInterruptedSaves(services_.workingFolder,
                           [&](const QString& saved) { return besideTheProgram.contains(saved); });
    if (!services_.documentsFolder.isEmpty()) {
        removeInterruptedSaves(
            QDir(services_.documentsFolder).filePath(QString::fromUtf16(kNotesFolder)),
            isPathologyNotesFile);
    }
}

void SymptoraStartup::applyAppearance() {
    QString error;
    if (!appearance_.loadOrCreate(&error)) {
        services_.dialogs.showMessage(nullptr, errorBox(error));
    }
    const QString look = appearance_.lookName();
    if (!styles_->apply(look)) {
        services_.dialogs.showMessage(nullptr,
                                      errorBox(styleNotFoundMessage(look), MessageButton::Close));
    }
}

} // namespace symptora
