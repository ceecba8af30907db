// Whether the start-up hands over to the updater, and what it hands over in Update.tmp.
#pragma once

#include <QByteArray>
#include <QString>

namespace symptora {

// The updater's file in the program folder ("Update.exe" on Windows).
QString updaterFileName();
// The hand-off file the updater reads and deletes.
inline constexpr char16_t kHandOffFileName[] = u"Update.tmp";
// Written by the updater when it could not install a version: the hand-off bytes it was given.
inline constexpr char16_t kFailedUpdateFileName[] = u"Update.failed";

enum class UpdateDecision {
    Nothing,        // no server text, or the installed version is the announced one
    HandOver,       // write Update.tmp, start the updater and end
    UpdaterMissing, // the announced version cannot be installed: say so and go on
    AlreadyFailed,  // the updater already failed on exactly this version: go on quietly
};

// The server text split into lines, each ended by CR LF, in Windows-1252 without a byte-order
// mark: what Update.tmp holds.
QByteArray handOffBytes(const QString& serverText);

// serverText is compared whole with localVersion, without trimming. failedBytes is the content
// of Update.failed (empty when there is none).
UpdateDecision decideUpdate(const QString& serverText, const QString& localVersion,
                            bool updaterExists, const QByteArray& failedBytes);

} // namespace symptora
