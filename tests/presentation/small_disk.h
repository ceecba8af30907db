// A small disk of the test program's own: a tmpfs mounted in a mount namespace that only this
// process sees, so that a test can fill it and nothing else on the machine notices.
#pragma once

#include <QString>

namespace symptora::test {

struct SmallDisk {
    QString folder;      // the disk's root; empty when none could be mounted
    QString unavailable; // why not, when not
};

// Mounted by the program's main before any thread starts (a namespace is per process).
const SmallDisk& smallDisk();

} // namespace symptora::test
