#include "ui/startup.h"

#include "core/content_fetcher.h"
#include "core/product_info.h"
#include "core/version_label.h"
#include "ui/patient_sheet_dialog.h"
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

SymptoraStartup::SymptoraStartup(ShellServices& services)
    : services_(services),
      appearance_(QDir(services.workingFolder).filePath(QString::fromUtf16(kAppearanceFileName))) {}

SymptoraStartup::~SymptoraStartup() = default;

bool SymptoraStartup::start() {
    // The publisher's information file is asked for at once and read when the presentation
    // needs it: the windows are built meanwhile, and a server that does not answer holds the
    // start no longer than the bound.
    services_.fetcher.prefetch(informationFileUrl(services_.publisher.host),
                               kInformationBoundAtStart);

    // 1. The look comes first, so that every window is drawn with it.
    applyAppearance();

    // 2. Dates with "/", numbers with ",".
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    // 3. The splash reads the version label from the program's own folder.
    QString error;
    const auto label =
        readVersionLabel(QDir(services_.programFolder).filePath(u"Data.kbx"_s), &error);
    if (!label) {
        services_.dialogs.showMessage(nullptr, errorBox(error));
        exitCode_ = 1;
        return false;
    }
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
    return outcome == TForm1::Outcome::Run;
}

void SymptoraStartup::applyAppearance() {
    if (!styles_) {
        styles_ = std::make_unique<AppearanceStyles>();
    }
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
