// The life of the main window: creation steps, first showing, first activation and closing.
#include "ui/main_window.h"

#include "core/clock.h"
#include "core/content_fetcher.h"
#include "core/db_error.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "core/messages.h"
#include "core/presentation.h"
#include "core/product_info.h"
#include "core/sheet_label.h"
#include "core/working_folders.h"
#include "presentation/case_session.h"
#include "presentation/clinical_case_quiz.h"
#include "presentation/pathology_documentation.h"
#include "presentation/update_handoff.h"
#include "training/random_source.h"
#include "ui/advanced_list_view.h"
#include "ui/clinical_case_window.h"
#include "ui/dialog_service.h"
#include "ui/program_shortcuts.h"
#include "ui/shell_services.h"
#include "ui/welcome_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {
const QColor kFocusedResultRows(0x6CFF6C);
const QColor kResultRows(0xFFFF5B);
} // namespace

TForm1::TForm1(ShellServices& services, AppearanceFile& appearance, AppearanceStyles& styles,
               VersionLabel label, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      services_(services), appearance_(appearance), styles_(styles), label_(std::move(label)),
      // The connection opens with its first statement, in the creation steps.
      connection_(std::make_unique<KbConnection>(services.kbPath)),
      session_(std::make_unique<CaseSession>(CaseServices{*connection_, services.dialogs, *this,
                                                          services.clock, services.workingFolder,
                                                          services.documentsFolder})) {
    setObjectName(u"TForm1"_s);
    setWindowTitle(QString::fromUtf16(kProductName));
    buildControls();
    buildMenu();
    programShortcuts_ =
        std::make_unique<ProgramShortcuts>(*this, menuBar()->findChildren<QAction*>());
    connectCommands();
    connectEntry();
    connectRecords();
    connectDocumentation();
    bindSession();
    connectDifferential();
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    connectReasoning();
    connectReport();
    connectTraining();
}

TForm1::~TForm1() {
    // The controls' filters call back into this window: they go before the controls do.
    for (QObject* tap : taps_) {
        delete tap;
    }
    taps_.clear();
    programShortcuts_.reset();
    // The quiz window lets go of the quiz before the quiz goes.
    delete FTest;
    FTest = nullptr;
    removeEventFilter(this);
    for (QObject* watched : {static_cast<QObject*>(Label2), static_cast<QObject*>(Label4),
                             static_cast<QObject*>(JvEdit_dg), static_cast<QObject*>(AListView1)}) {
        watched->removeEventFilter(this);
    }
    // The session's signals reach the window no more, and the notes editor lets go of the
    // session's document before the session goes.
    session_->disconnect(this);
    session_->documentation().setReadingProgress({});
    RichEdit_N->setDocument(nullptr);
    for (QTextEdit* documentation : {RE_P_DEF, RE_P_TRT, RichEdit_N_P}) {
        documentation->setDocument(nullptr);
    }
}

bool TForm1::searchEnabled() const {
    return session_->searchEnabled();
}

TForm1::Outcome TForm1::FormCreate() {
    // 1. What the publisher's server says the latest version is (empty without network).
    serverInformation_ = services_.fetcher.GetContent(informationFileUrl(services_.publisher.host));
    // 2.
    giveInitialState();
    // 3.
    for (const char16_t* folder : {kDiagnosticsFolder, kNotesFolder}) {
        Symptora_directory(services_.documentsFolder, QString::fromUtf16(folder));
    }
    // 4.
    Messages_Symptora();
    // 5.
    setWindowTitle(QString::fromUtf16(kProductName) + u" "_s + label_.versionText);
    // 6. The connection was made with the window and opens with the first statement.
    // 7.
    if (!isCompatibleMarker(label_.marker)) {
        services_.dialogs.showMessage(nullptr, errorBox(incompatibleKbMessage()));
        return Outcome::End;
    }
    // 8.
    session_->createSearchLists();
    // 9.
    AListView1->headerItem()->setText(1, u"Diagnostics évoqués"_s);
    // 10. Only an acknowledged presentation switches the search on; the steps below run anyway.
    Outcome outcome = Outcome::Run;
    try {
        KbQuery query(*connection_);
        const Presentation presentation =
            MSG_Presentation(query, label_.versionText, serverInformation_, services_.publisher);
        versionStatus_ = presentation.versionStatus;
        if (services_.dialogs.showMessage(nullptr, informationBox(presentation.message)) ==
            MessageButton::Ok) {
            session_->enableSearch();
            session_->runSearch(SearchMode::Context);
        } else {
            outcome = Outcome::End;
        }
    } catch (const DbError& error) {
        // A knowledge base that cannot be read leaves nothing to work with.
        services_.dialogs.showMessage(nullptr, errorBox(error.message()));
        return Outcome::End;
    }
    // 11.
    ComboBox7->clear();
    ComboBox7->addItems(session_->Affiche_Dg());
    ComboBox7->setCurrentIndex(-1);
    // 12.
    if (checkServerVersion()) {
        return Outcome::End;
    }
    return outcome;
}

bool TForm1::checkServerVersion() {
    return handOverToUpdater(serverInformation_, label_.versionText,
                             {services_.programFolder, services_.workingFolder},
                             services_.clock.now().date(), services_.starter, services_.dialogs);
}

void TForm1::openAbout() {
    serverInformation_ = services_.fetcher.GetContent(informationFileUrl(services_.publisher.host));
    versionStatus_ = symptora::versionStatus(serverInformation_, label_.versionText);
    TForm15 welcome(services_.publisher, services_.opener, this);
    welcome.showVersion(label_.versionText, versionStatus_);
    services_.dialogs.execDialog(welcome);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        if (const QScreen* screen = this->screen()) {
            move(screen->availableGeometry().center() - frameGeometry().center() + pos());
        }
        FormShow();
    }
}

void TForm1::FormShow() {
    session_->runSearch(SearchMode::Context);
    if (CB_S->count() == 0) {
        // Nothing to offer: the program ends silently, without its sheet dialog, as soon as
        // its event loop runs.
        terminated_ = true;
        activated_ = true;
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    session_->startWorkingSheet(QString::fromUtf16(kUnnamedPatient));
    praxiloPath_ = session_->praxiloPath();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_) {
        activated_ = true;
        // Opened once the activation is over, not inside it.
        QTimer::singleShot(0, this, &TForm1::FormActivate);
    }
}

void TForm1::FormActivate() {
    // "Nouvelle Fiche".
    session_->openPatientSheet();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!terminated_) {
        terminated_ = true;
        Close_Terminate(true);
    }
    event->accept();
}

void TForm1::Close_Terminate(bool MSG) {
    session_->Close_Terminate();
    if (MSG) {
        services_.dialogs.showMessage(
            this, plainBox(goodbyeMessage(services_.publisher.webSite, services_.publisher.email)));
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Label2 || watched == Label4) && event->type() == QEvent::MouseButtonRelease) {
        watched == Label2 ? Label2Click() : Label4Click();
        return true;
    }
    if (watched == JvEdit_dg && event->type() == QEvent::MouseButtonDblClick) {
        JvEdit_dg->selectAll();
        return true;
    }
    if (watched == AListView1 && event->type() == QEvent::FocusIn) {
        AListView1->setColorImpair(kFocusedResultRows);
    } else if (watched == AListView1 && event->type() == QEvent::FocusOut) {
        AListView1->setColorImpair(kResultRows);
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace symptora
