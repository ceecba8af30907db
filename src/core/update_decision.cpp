#include "core/update_decision.h"

#include "core/windows1252.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace symptora {

QString updaterFileName() {
#ifdef Q_OS_WIN
    return u"Update.exe"_s;
#else
    return u"Update"_s;
#endif
}

QByteArray handOffBytes(const QString& serverText) {
    // CR LF, lone CR and lone LF all end a line; a final break adds no empty line.
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    QStringList lines = serverText.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toWindows1252(line) + "\r\n";
    }
    return bytes;
}

namespace {

// Whether Update.failed forbids handing bytes over today.
bool failedRecently(const QByteArray& failed, const QByteArray& bytes, const QDate& today) {
    if (failed.isEmpty()) {
        return false;
    }
    const qsizetype kindEnd = failed.indexOf('\n');
    const qsizetype dateEnd = kindEnd < 0 ? -1 : failed.indexOf('\n', kindEnd + 1);
    const QByteArray kind = failed.left(kindEnd);
    if (dateEnd < 0 || (kind != "refused" && kind != "network" && kind != "other")) {
        // Written by an older updater: the hand-off bytes alone, for a refused package.
        return failed == bytes;
    }
    if (failed.mid(dateEnd + 1) != bytes) {
        return false;
    }
    if (kind == "refused") {
        return true;
    }
    const QDate failedOn = QDate::fromString(
        QString::fromLatin1(failed.mid(kindEnd + 1, dateEnd - kindEnd - 1)), u"yyyy-MM-dd"_s);
    // Only a failure of today holds the version back: a clock set wrong never blocks it for good.
    return failedOn.isValid() && failedOn == today;
}

} // namespace

UpdateDecision decideUpdate(const QString& serverText, const QString& localVersion,
                            bool updaterExists, const UpdateHistory& history, const QDate& today) {
    // A line break after the version text is not another version.
    if (serverText.trimmed().isEmpty() || serverText.trimmed() == localVersion.trimmed()) {
        return UpdateDecision::Nothing;
    }
    if (!updaterExists) {
        return UpdateDecision::UpdaterMissing;
    }
    const QByteArray bytes = handOffBytes(serverText);
    // Installed once already, a text that still differs from the label (a package labelled
    // otherwise) would hand over at every start and lock the physician out.
    if (!history.installed.isEmpty() && history.installed == bytes) {
        return UpdateDecision::AlreadyInstalled;
    }
    if (failedRecently(history.failed, bytes, today)) {
        return UpdateDecision::AlreadyFailed;
    }
    return UpdateDecision::HandOver;
}

} // namespace symptora
