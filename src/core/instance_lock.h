// One running program per program folder: a lock file beside the knowledge base.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace symptora {

struct InstanceLock {
    // Held for as long as the program runs; null when it could not be taken.
    std::unique_ptr<QLockFile> file;
    // Another running program holds the lock: this one must end without touching anything.
    bool heldElsewhere = false;
    // The holder is the updater, putting a new version in place.
    bool heldByUpdater = false;
};

// "<knowledge base>.lock", beside the file.
QString instanceLockPath(const QString& kbPath);

// Takes the lock at once, never waiting. A lock left by a program that died is taken over. In
// a folder where no file can be created (a write-protected installation, where nothing can be
// saved either) the program runs without the lock.
InstanceLock lockKnowledgeBase(const QString& kbPath);

} // namespace symptora
