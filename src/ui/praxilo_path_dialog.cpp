/*
 * Lets the user choose the Praxilo executable and export the case report to it. The session holds
 * the path and Edit1 shows it: a change of the text goes back to the session through Edit1Change.
 * FormShow fills the field with that signal held back. The export button hands the session the
 * shown path, the main window's current state and a progress window.
 */
#include "ui/praxilo_path_dialog.h"

#include "presentation/case_session.h"
#include "records/report_files.h"
#include "ui/dialog_service.h"
#include "ui/report_progress.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// Where the file dialog opens before any path is known: the program's usual folder.
constexpr char16_t kPraxiloInstallFolder[] = u"C:/Praxilo";

} // namespace

TForm8::TForm8(CaseSession& session, DialogService& dialogs, std::function<ReportScreen()> screen,
               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      session_(session), dialogs_(dialogs), screen_(std::move(screen)) {
    setObjectName(u"TForm8"_s);
    setWindowTitle(u"Chemin Praxilo"_s);
    setFixedSize(kClientWidth, kClientHeight);

    Label1 = new QLabel(u"Veuillez sélectionner le fichier \"praxilo.exe\" dans le répertoire "
                        u"d'installation du logiciel \"PRAXILO\""_s,
                        this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(10, 8, 450, 34);
    Label1->setWordWrap(true);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setGeometry(10, 48, 410, 24);
    // The path cannot be typed; the user sets it through the "..." button, where it passes through
    // keptPraxiloPath.
    Edit1->setReadOnly(true);
    SpeedButton1 = new QPushButton(u"..."_s, this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setGeometry(426, 48, 34, 24);
    SpeedButton3 = new QPushButton(u"Exporter vers le logiciel PRAXILO"_s, this);
    SpeedButton3->setObjectName(u"SpeedButton3"_s);
    SpeedButton3->setGeometry(10, 92, 300, 30);
    SpeedButton2 = new QPushButton(u"Fermer"_s, this);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    SpeedButton2->setGeometry(320, 92, 140, 30);
    // A QDialog presses an auto-default button on Enter; with this off, Enter does not start an
    // export or close the dialog by itself.
    for (QPushButton* button : {SpeedButton1, SpeedButton3, SpeedButton2}) {
        button->setAutoDefault(false);
    }

    connect(SpeedButton1, &QPushButton::clicked, this, &TForm8::SpeedButton1Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm8::Edit1Change);
    connect(SpeedButton3, &QPushButton::clicked, this, &TForm8::SpeedButton3Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm8::FormShow() {
    // The stored path is shown, not written back.
    const QSignalBlocker blocker(Edit1);
    Edit1->setText(session_.praxiloPath());
}

void TForm8::SpeedButton1Click() {
    const QString current = Edit1->text();
    // The last part of the path is dropped: "C:/Tools/praxilo.exe" opens the dialog in "C:/Tools".
    // An empty field opens it in the usual folder.
    const QString folder =
        current.isEmpty() ? QString::fromUtf16(kPraxiloInstallFolder) : QFileInfo(current).path();
    const QString chosen = dialogs_.getOpenFileName(
        {u"Ouvrir"_s, u"Fichier executable|*.exe"_s, QString(), folder, QString()});
    // An empty answer means no file was chosen, and the path stays as it was.
    if (!chosen.isEmpty()) {
        // Setting the text is also what stores the path, through textChanged. Choosing the same
        // path again emits nothing and stores nothing.
        Edit1->setText(keptPraxiloPath(chosen));
    }
}

void TForm8::Edit1Change(const QString& path) {
    session_.setPraxiloPath(path);
}

void TForm8::SpeedButton3Click() {
    // The progress window lives on the stack, so it exists for the whole export and goes away when
    // the call returns.
    ReportProgressWindow progress(this);
    // screen_ is called at each click rather than once at construction, so it must not be empty.
    session_.exportToPraxilo(Edit1->text(), screen_(), progress.progress());
}

} // namespace symptora
