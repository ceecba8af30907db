// Runs the instance-lock probe as a second process holding the lock of a knowledge base.
#pragma once

#include <QProcess>
#include <QString>
#include <memory>

namespace symptora::test {

// Starts the probe on kbPath and waits for its first line; the first line is returned in said.
inline std::unique_ptr<QProcess> startLockProbe(const QString& kbPath, QString* said) {
    auto probe = std::make_unique<QProcess>();
    probe->start(QStringLiteral(SYMPTORA_LOCK_PROBE), {kbPath});
    probe->waitForStarted();
    while (!probe->canReadLine() && probe->state() == QProcess::Running) {
        probe->waitForReadyRead(5000);
    }
    if (said != nullptr) {
        *said = QString::fromUtf8(probe->readLine()).trimmed();
    }
    return probe;
}

} // namespace symptora::test
