#include "core/instance_lock.h"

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
        return {std::move(file), false};
    }
    return {nullptr, file->error() == QLockFile::LockFailedError};
}

} // namespace symptora
