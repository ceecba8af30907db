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
    Label_MSG->hide();

    SB_OK = new QPushButton(u"OK"_s, this);
    SB_OK->setObjectName(u"SB_OK"_s);
    SB_OK->setGeometry(160, 78, 89, 22);
    SB_OK->hide();
    connect(SB_OK, &QPushButton::clicked, this, &TSymptora_UpDate::SB_OKClick);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    worker_ = std::make_unique<TUpdateThread>(std::move(settings), *this);
    worker_->start();
}

TSymptora_UpDate::~TSymptora_UpDate() {
    // The worker's last call to this window has returned once the OK button is offered; a
    // window going earlier (a test ending) still waits for it.
    worker_->wait();
}

bool TSymptora_UpDate::workDone() const {
    return worker_->isFinished();
}

void TSymptora_UpDate::UpdateUI(const QString& version, bool recordsKept) {
    Label_UpDate->setText(u"Mis à jour faite avec succès, Version actuelle : "_s + version);
    if (recordsKept) {
        Label_MSG->setText(u"Vos fiches et scores ont été conservés"_s);
    }
    Label_MSG->show();
    SB_OK->show();
    SB_OK->setDefault(true);
    SB_OK->setFocus();
    finished_ = true;
    Label_UpDate->repaint();
    Label_MSG->repaint();
}

void TSymptora_UpDate::ShowError(const QString& description) {
    shell_.showMessage(this, u"Erreur lors de la mise à jour : "_s + description);
    // The way out: the installed version starts again.
    SB_OK->show();
    SB_OK->setDefault(true);
    SB_OK->setFocus();
    finished_ = true;
}

void TSymptora_UpDate::nothingToDo() {
    finished_ = true;
    close();
}

void TSymptora_UpDate::SB_OKClick() {
    shell_.startDetached(mainProgramPath(folder_), folder_);
    close();
}

void TSymptora_UpDate::closeEvent(QCloseEvent* event) {
    // Half-replaced files are never left behind by a window closed mid-way.
    if (finished_) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TSymptora_UpDate::reject() {
    // Escape does not leave the window either; only "OK" does.
}

} // namespace symptora::updater
