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

UpdateDecision decideUpdate(const QString& serverText, const QString& localVersion,
                            bool updaterExists, const QByteArray& failedBytes) {
    if (serverText.isEmpty() || serverText == localVersion) {
        return UpdateDecision::Nothing;
    }
    if (!updaterExists) {
        return UpdateDecision::UpdaterMissing;
    }
    // A version the updater could not install would otherwise hand over at every start and
    // lock the physician out; a later version is tried again.
    if (!failedBytes.isEmpty() && failedBytes == handOffBytes(serverText)) {
        return UpdateDecision::AlreadyFailed;
    }
    return UpdateDecision::HandOver;
}

} // namespace symptora
