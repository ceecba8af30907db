// The updater's whole work, from the hand-off file to the installed release: download, check,
// extract into a staging folder, put in place, keep the physician's records.
#pragma once

#include "updater/http_download.h"
#include "updater/package_archive.h"

#include <QByteArray>
#include <QString>

namespace symptora::updater {

inline constexpr char16_t kHandOffFile[] = u"Update.tmp";
inline constexpr char16_t kPackageFile[] = u"Update.syx";
// The hand-off bytes of a version that could not be installed: the main program then does not
// hand over again for that same version.
inline constexpr char16_t kFailedFile[] = u"Update.failed";
inline constexpr char16_t kStagingFolder[] = u"Update.staging";
inline constexpr char16_t kKnowledgeBase[] = u"Data.kbx";
inline constexpr char16_t kKnowledgeBaseBackup[] = u"Data.kbx.bak";

struct UpdateSettings {
    QString folder;          // the program folder: Update.tmp, the installed files
    QString host;            // scheme and host of the publisher's web server
    QByteArray publicKeyHex; // the publisher's key; empty or malformed refuses every package
    ArchiveLimits archive;
    DownloadLimits downloads;
};

struct UpdateOutcome {
    enum class Status {
        NoHandOff, // no Update.tmp: nothing was done
        Installed,
        Failed, // every installed file as it was
    };
    Status status = Status::NoHandOff;
    QString version;         // Update.tmp's text as it was, line break included
    QString error;           // French description of the failure
    bool recordsKept = true; // false when the saved sheets and scores could not be carried over
};

// The package's address and its signature's on the server at host.
QUrl packageUrl(const QString& host);
QUrl signatureUrl(const QString& host);

// Runs every step; blocks the calling thread (downloads run their own event loop).
UpdateOutcome runUpdate(const UpdateSettings& settings);

} // namespace symptora::updater
