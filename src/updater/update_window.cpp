/*
 * Shows one update from start to end and turns its outcome into labels, a message box or a restart
 * of the main program. The constructor starts the worker, whose queued outcome reaches showOutcome
 * on the window's thread. Until then finished_ is false, and closing the window or pressing Escape
 * only asks the worker to stop; the window stays until the outcome arrives. Once finished_ is
 * true, the window may close.
 */
#include "updater/update_window.h"

#include "updater/update_thread.h"
#include "updater/updater_shell.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace symptora::updater {

QString mainProgramPath(const QString& folder) {
#ifdef Q_OS_WIN
    return QDir(folder).filePath(u"Symptora.exe"_s);
#else
    return QDir(folder).filePath(u"Symptora"_s);
#endif
}

// The folder is copied here because settings is moved into the worker further down. The shell is
// kept by reference and must outlive the window.
TSymptora_UpDate::TSymptora_UpDate(UpdaterShell& shell, UpdateSettings settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      shell_(shell), folder_(settings.folder) {
    setObjectName(u"TSymptora_UpDate"_s);
    setWindowTitle(u"Symptora"_s);
    setFixedSize(kClientWidth, kClientHeight);
    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(13);
    setFont(font);

    Label_UpDate =
        new QLabel(u"Mise à jour en cours. Veuillez patienter, s'il vous plait ..."_s, this);
    Label_UpDate->setObjectName(u"Label_UpDate"_s);
    Label_UpDate->setGeometry(8, 24, 401, 16);
    // The version text keeps the line break that ends it: the first line stays in sight.
    Label_UpDate->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont bold = font;
    bold.setBold(true);
    Label_UpDate->setFont(bold);

    Label_MSG =
        new QLabel(u"La liste des cas diagnostiqués enregistrés a été réinitialisée"_s, this);
    Label_MSG->setObjectName(u"Label_MSG"_s);
    Label_MSG->setGeometry(8, 46, 401, 16);
    Label_MSG->setAlignment(Qt::AlignCenter);
    // The text set above is the one for records that were lost; UpdateUI replaces it when they
    // were kept.
    Label_MSG->hide();

    SB_OK = new QPushButton(u"OK"_s, this);
    SB_OK->setObjectName(u"SB_OK"_s);
    // Same place as the cancel button: one is hidden whenever the other shows.
    SB_OK->setGeometry(160, 78, 89, 22);
    SB_OK->hide();
    connect(SB_OK, &QPushButton::clicked, this, &TSymptora_UpDate::SB_OKClick);

    SB_Annuler = new QPushButton(u"Annuler"_s, this);
    SB_Annuler->setObjectName(u"SB_Annuler"_s);
    SB_Annuler->setGeometry(160, 78, 89, 22);
    connect(SB_Annuler, &QPushButton::clicked, this, &TSymptora_UpDate::SB_AnnulerClick);

    // Centres the window when there is a screen. On an available area of 1920 by 1040 at the
    // origin, the centre (959, 519) less the window's own (211, 57) gives (748, 462).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    // Connected before the start, so that even an immediate outcome is delivered.
    worker_ = std::make_unique<TUpdateThread>(std::move(settings));
    connect(worker_.get(), &TUpdateThread::outcomeReady, this, &TSymptora_UpDate::showOutcome,
            Qt::QueuedConnection);
    worker_->start();
}

TSymptora_UpDate::~TSymptora_UpDate() {
    // The worker never waits on the window: asked to stop, it ends on its own, and an outcome it
    // queued meanwhile goes with the window.
    worker_->cancel();
    // A QThread must not be destroyed while it runs. If the swap has begun, this blocks until it
    // ends.
    worker_->wait();
}

// Differs from finished_, which turns true only when the outcome has been handled here.
bool TSymptora_UpDate::workDone() const {
    return worker_->isFinished();
}

void TSymptora_UpDate::showOutcome(const UpdateOutcome& outcome) {
    switch (outcome.status) {
    case UpdateOutcome::Status::Installed:
        UpdateUI(outcome.version, outcome.recordsKept);
        break;
    case UpdateOutcome::Status::Failed:
    case UpdateOutcome::Status::RolledBack:
        ShowError(outcome.message);
        break;
    case UpdateOutcome::Status::Cancelled:
        // Must precede the click handler: its close() would otherwise be ignored by closeEvent.
        finished_ = true;
        SB_OKClick();
        break;
    case UpdateOutcome::Status::NoHandOff:
        nothingToDo();
        break;
    }
}

void TSymptora_UpDate::offerOk() {
    SB_Annuler->hide();
    SB_OK->show();
    SB_OK->setDefault(true);
    SB_OK->setFocus();
    finished_ = true;
}

void TSymptora_UpDate::UpdateUI(const QString& version, bool recordsKept) {
    Label_UpDate->setText(u"Mis à jour faite avec succès, Version actuelle : "_s + version);
    if (recordsKept) {
        Label_MSG->setText(u"Vos fiches et scores ont été conservés"_s);
    }
    Label_MSG->show();
    offerOk();
    Label_UpDate->repaint();
    Label_MSG->repaint();
}

// The window is switched to its final state first, because the desktop shell's box holds this call
// until it is dismissed.
void TSymptora_UpDate::ShowError(const QString& message) {
    // The way out: the installed version starts again.
    offerOk();
    shell_.showMessage(this, message);
}

// Closes without starting the main program, unlike the other outcomes.
void TSymptora_UpDate::nothingToDo() {
    finished_ = true;
    close();
}

void TSymptora_UpDate::SB_OKClick() {
    shell_.startDetached(mainProgramPath(folder_), folder_);
    close();
}

// Acts on the first request only and leaves the window open. If the swap had already begun, the
// outcome can still be Installed.
void TSymptora_UpDate::SB_AnnulerClick() {
    // The window goes once the worker has stopped: it never leaves half-replaced files.
    if (!cancelling_) {
        cancelling_ = true;
        SB_Annuler->setEnabled(false);
        worker_->cancel();
    }
}

void TSymptora_UpDate::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
    } else {
        event->ignore();
        SB_AnnulerClick();
    }
}

// The base version is not called, as it would dismiss the dialog while the worker still runs.
void TSymptora_UpDate::reject() {
    // Escape answers the button on show.
    if (finished_) {
        SB_OKClick();
    } else {
        SB_AnnulerClick();
    }
}

} // namespace symptora::updater
