// Whether the start-up hands over to the updater, and what it hands over in Update.tmp.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace symptora {

// The updater's file in the program folder ("Update.exe" on Windows).
QString updaterFileName();
// The hand-off file the updater reads and deletes.
inline constexpr char16_t kHandOffFileName[] = u"Update.tmp";
// Written by the updater when it could not install a version: the kind of failure ("refused",
// "network" or "other"), the date (yyyy-MM-dd) and the hand-off bytes it was given, one line each.
inline constexpr char16_t kFailedUpdateFileName[] = u"Update.failed";
// Written by the updater after a success: the hand-off bytes it installed.
inline constexpr char16_t kInstalledUpdateFileName[] = u"Update.installed";
// Present while the updater is putting files in place, and after it was stopped half-way.
inline constexpr char16_t kUnfinishedUpdateFileName[] = u"Update.journal";

// What the updater left from its earlier runs.
struct UpdateHistory {
    QByteArray failed;    // Update.failed as it is, empty when there is none
    QByteArray installed; // Update.installed as it is, empty when there is none
};

enum class UpdateDecision {
    Nothing,          // no server text, or the installed version is the announced one
    HandOver,         // write Update.tmp, start the updater and end
    UpdaterMissing,   // the announced version cannot be installed: say so and go on
    AlreadyFailed,    // the updater refused this version, or failed on it today: go on quietly
    AlreadyInstalled, // this very server text was installed already: go on quietly
};

// The server text split into lines, each ended by CR LF, in Windows-1252 without a byte-order
// mark: what Update.tmp holds.
QByteArray handOffBytes(const QString& serverText);

// serverText and localVersion are compared without the white space around them. A version whose
// package was refused is never handed over again; one that failed on the network is tried again
// from the next day on; the same server text is never handed over twice after a success.
UpdateDecision decideUpdate(const QString& serverText, const QString& localVersion,
                            bool updaterExists, const UpdateHistory& history, const QDate& today);

} // namespace symptora
