// The updater's whole work, from the hand-off file to the installed release: download, check,
// extract into a staging folder, put in place, keep the physician's records.
#pragma once

#include "updater/file_swap.h"
#include "updater/http_download.h"
#include "updater/package_archive.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>

namespace symptora::updater {

inline constexpr char16_t kHandOffFile[] = u"Update.tmp";
inline constexpr char16_t kPackageFile[] = u"Update.syx";
// Why the last hand-off was not installed, when and which: "refused" (the package itself was
// refused: that version is never tried again), "network" or "other" (a cancel, a full disk, an
// interrupted swap: tried again the next day), a line with the date (yyyy-MM-dd), then the
// hand-off bytes.
inline constexpr char16_t kFailedFile[] = u"Update.failed";
// The hand-off bytes of the last version installed: the main program never hands the same
// server text over twice.
inline constexpr char16_t kInstalledFile[] = u"Update.installed";
inline constexpr char16_t kStagingFolder[] = u"Update.staging";
// The program's instance lock: held by the updater while it changes the program's files.
inline constexpr char16_t kInstanceLock[] = u"Data.kbx.lock";

struct UpdateSettings {
    QString folder;          // the program folder: Update.tmp, the installed files
    QString host;            // scheme and host of the publisher's web server
    QByteArray publicKeyHex; // the publisher's key; empty or malformed refuses every package
    ArchiveLimits archive;
    DownloadLimits downloads;
    // How long the updater waits for the main program to end and free its lock.
    std::chrono::milliseconds lockWait{std::chrono::seconds(60)};
    SwapStep swapStep; // tests stop the program at a step of the swap
};

struct UpdateOutcome {
    enum class Status {
        NoHandOff, // no Update.tmp and no interrupted swap: nothing was done
        Installed,
        Failed,     // every installed file as it was
        RolledBack, // an interrupted swap was undone: the installed version is whole again
        Cancelled,  // the physician stopped it: every installed file as it was
    };
    Status status = Status::NoHandOff;
    QString version;         // Update.tmp's text as it was, line break included
    QString message;         // what the physician reads when it failed or was rolled back
    bool recordsKept = true; // false when the saved sheets and scores could not be carried over
};

// The package's address and its signature's on the server at host.
QUrl packageUrl(const QString& host);
QUrl signatureUrl(const QString& host);

// Runs every step; blocks the calling thread (downloads run their own event loop). An interrupted
// swap found in the folder is finished or undone first, with or without Update.tmp. cancel stops
// the work before any installed file is touched; once the swap has begun it runs to its end.
UpdateOutcome runUpdate(const UpdateSettings& settings, const std::atomic_bool& cancel);

} // namespace symptora::updater
