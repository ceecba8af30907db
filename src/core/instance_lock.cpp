#include "core/instance_lock.h"

#include "core/update_decision.h"

#include <QFileInfo>

namespace symptora {

QString instanceLockPath(const QString& kbPath) {
    return QFileInfo(kbPath).absoluteFilePath() + QStringLiteral(".lock");
}

InstanceLock lockKnowledgeBase(const QString& kbPath) {
    auto file = std::make_unique<QLockFile>(instanceLockPath(kbPath));
    // The program holds its lock for hours: only a dead owner makes a lock stale, never age.
    file->setStaleLockTime(0);
    if (file->tryLock(0)) {
        return {std::move(file), false, false};
    }
    if (file->error() != QLockFile::LockFailedError) {
        return {};
    }
    // The lock names the program that holds it.
    qint64 pid = 0;
    QString host;
    QString program;
    const bool byUpdater = file->getLockInfo(&pid, &host, &program) &&
                           QFileInfo(program).fileName() == updaterFileName();
    return {nullptr, true, byUpdater};
}

} // namespace symptora
