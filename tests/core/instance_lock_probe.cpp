// A second program on the same knowledge base, as far as the lock goes: takes the instance lock
// of KB_FILE, says whether it could, and holds the lock until its standard input closes.
// Usage: instance_lock_probe KB_FILE
#include "core/instance_lock.h"
#include "core/messages.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: instance_lock_probe KB_FILE\n");
        return 64;
    }
    const symptora::InstanceLock lock = symptora::lockKnowledgeBase(app.arguments().at(1));
    if (lock.heldElsewhere) {
        std::printf("%s\n", symptora::alreadyRunningMessage().toUtf8().constData());
        return 2;
    }
    std::printf("%s\n", lock.file ? "locked" : "unlocked");
    std::fflush(stdout);
    // Holds the lock until the test closes the pipe (or kills the probe).
    while (std::getchar() != EOF) {
    }
    return 0;
}
