// The full-disk tests' main: mounts the small disk while the process has one thread only,
// then runs the tests as every test program does.
#include "small_disk.h"
#include "testlib/test_environment.h"

#include <QByteArray>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace symptora::test {

namespace {

SmallDisk disk;

bool writeProcFile(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool written = ::write(fd, text.constData(), static_cast<size_t>(text.size())) ==
                         static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

QString failed(const char* step) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(step),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

// Root makes a mount namespace; anyone else a user namespace first, where they are root.
QString isolate() {
    if (::geteuid() == 0) {
        return ::unshare(CLONE_NEWNS) == 0 ? QString() : failed("unshare(CLONE_NEWNS)");
    }
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return failed("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
    }
    if (!writeProcFile("/proc/self/setgroups", "deny") ||
        !writeProcFile("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1") ||
        !writeProcFile("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1")) {
        return failed("user namespace maps");
    }
    return {};
}

// The mount point, the mount in it, both gone with the object.
class Mount {
public:
    Mount() {
        QByteArray point =
            QByteArray(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") +
            "/symptora-small-disk-XXXXXX";
        if (::mkdtemp(point.data()) == nullptr) {
            disk.unavailable = failed("mkdtemp");
            return;
        }
        point_ = point;
        disk.unavailable = isolate();
        if (!disk.unavailable.isEmpty()) {
            return;
        }
        // Nothing mounted here reaches the namespace this one was copied from.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            disk.unavailable = failed("mount --make-rprivate /");
            return;
        }
        if (::mount("tmpfs", point_.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=256k,mode=0700") != 0) {
            disk.unavailable = failed("mount tmpfs");
            return;
        }
        mounted_ = true;
        disk.folder = QString::fromLocal8Bit(point_);
    }
    ~Mount() {
        if (mounted_) {
            ::umount2(point_.constData(), MNT_DETACH);
        }
        if (!point_.isEmpty()) {
            ::rmdir(point_.constData());
        }
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

private:
    QByteArray point_;
    bool mounted_ = false;
};

} // namespace

const SmallDisk& smallDisk() {
    return disk;
}

} // namespace symptora::test

int main(int argc, char** argv) {
    const symptora::test::Mount mount;
    return symptora::test::runTests(argc, argv);
}
