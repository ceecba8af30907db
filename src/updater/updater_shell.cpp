/*
 * Meets the window's desktop needs with Qt: a message box that blocks its caller, and a process
 * that outlives the updater.
 */
#include "updater/updater_shell.h"

#include <QMessageBox>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace symptora::updater {

void DesktopUpdaterShell::showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, u"Symptora"_s, text, QMessageBox::Ok, parent);
    // The updater's window stays on top too and could otherwise cover the box.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

bool DesktopUpdaterShell::startDetached(const QString& program, const QString& workingFolder) {
    return QProcess::startDetached(program, {}, workingFolder);
}

} // namespace symptora::updater
