/*
 * Works out report file names and the export location from paths, looking at the disk only to find
 * a free number.
 */
#include "records/report_files.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace symptora {

QString nextReportFileName(const QString& folder) {
    const QDir dir(folder);
    // Gaps are filled: with Diagnostic1.pdf and Diagnostic3.pdf present, the result is
    // Diagnostic2.pdf.
    for (int n = 1;; ++n) {
        const QString name = u"Diagnostic%1.pdf"_s.arg(n);
        if (!QFileInfo::exists(dir.filePath(name))) {
            return name;
        }
    }
}

QString keptPraxiloPath(const QString& chosen) {
    // The dialog may give either separator whatever the platform.
    const QString name = QString(chosen).replace(u'\\', u'/').section(u'/', -1);
    // Only the comparison uses the normalised copy; chosen is returned with its own separators.
    return name == QString::fromUtf16(kPraxiloProgramName) ? chosen : QString();
}

QString praxiloExportFolder(const QString& praxiloPath) {
    const QString program = QString(praxiloPath).replace(u'\\', u'/');
    // "C:\Praxilo\PRAXILO.exe" gives "C:/Praxilo/Export".
    return QDir(QFileInfo(program).path()).filePath(u"Export"_s);
}

QString praxiloExportFile(const QString& praxiloPath) {
    return QDir(praxiloExportFolder(praxiloPath)).filePath(u"Diagnostic Symptora.pdf"_s);
}

} // namespace symptora
